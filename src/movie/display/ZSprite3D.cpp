#include "movie/display/ZSprite3D.h"

#include "runtime/Guard.h"

namespace quorin {

void ZSprite3D::addIDisplay(const Ref<DisplayObject>& d) {
    removeChildren();
    held_ = addChild(d);
}

void ZSprite3D::play() {
    notBuilt("ZSprite3D::play");
}

void ZSprite3D::stop() {
    notBuilt("ZSprite3D::stop");
}

}  // namespace quorin
