/*
 * Wraps one display object in a 3D sprite and passes playback and display queries on to it.
 * `addIDisplay` sets the held object, and the other methods ask it for the interface they need at
 * each call, so nothing has to be updated when it is replaced.
 */
#include "movie/display/ZSprite3D.h"

#include "movie/IMovieDisplay.h"
#include "movie/display/LayerDisplay.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

const auto kClass = withDisplayLink(defineClass<ZSprite3D, Sprite3D>("movie.display.ZSprite3D"))
                        .constructor<>()
                        .method("addIDisplay", &ZSprite3D::addIDisplay)
                        .method("play", &ZSprite3D::play)
                        .method("stop", &ZSprite3D::stop);

}  // namespace

void ZSprite3D::construct() {
    Util::addTurnStageDispose(this);
}

void ZSprite3D::dispose() {
    Util::removeTurnStageDispose(this);
    held_ = nullptr;
    Sprite3D::dispose();
}

void ZSprite3D::addIDisplay(const Ref<DisplayObject>& d) {
    held_ = d;
    // The old child goes before the new one is added, which leaves the held object as the sole
    // child.
    removeChildren();
    addChild(held_);
}

void ZSprite3D::play() {
    if (IMovieDisplay* const clip = IMovieDisplay::of(held_)) clip->play();
}

void ZSprite3D::stop() {
    if (IMovieDisplay* const clip = IMovieDisplay::of(held_)) clip->stop();
}

int ZSprite3D::img_depth() const {
    const IDisplay* const held = IDisplay::of(held_);
    // An object without this interface counts as depth 0, and below as an empty name.
    return held ? held->img_depth() : 0;
}

Text ZSprite3D::displayLibName() const {
    const IDisplay* const held = IDisplay::of(held_);
    return held ? held->displayLibName() : Text();
}

}  // namespace quorin
