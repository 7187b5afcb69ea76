/*
 * Turns the followed actor's horizontal position into a frame of the strip. show binds the strip,
 * the actor and the world; from then on the actor's move events run moveHandle, which acts only
 * when the computed frame changes. Captions pass through the tweens of startMove and showMove,
 * which share the slot t_, while pictures jump to the frame at once.
 */
#include "game/plugin/story/SubtitlesLogic.h"

#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "platform/tween/Tween.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// How far a caption rises as it fades out, in design units.
constexpr double kRise = 100;
constexpr double kFadeSeconds = 0.5;

}  // namespace

Ref<SubtitlesLogic> SubtitlesLogic::instance;

Ref<SubtitlesLogic> SubtitlesLogic::getInstance() {
    if (!instance) instance = make<SubtitlesLogic>();
    return instance;
}

void SubtitlesLogic::show(const Ref<ZUI>& strip, std::string_view mode) {
    // Comes first because it takes the listeners off the old strip and actor, which the lines
    // below replace.
    stopFollowing();
    ui = strip;
    params = mode;
    zw = ZWorld::instance;
    if (!ui || !zw || !zw->followDisplay) return;
    zg = zw->followDisplay->followDisplay.as<ZGameSprite>();
    if (!zg) return;

    moveY = kRise * Util::powerScale;
    ui->setAlpha(0);
    // No computed frame is -1, so the direct moveHandle call below counts as a change and sets the
    // first frame.
    currFrame = -1;
    ui->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&SubtitlesLogic::uiDisposeHandle));
    zg->addEventListener2(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&SubtitlesLogic::moveHandle));
    moveHandle();
    if (params == kPictureMode) showMove();
}

void SubtitlesLogic::moveHandle() {
    if (!ui || !zg || !zw) return;

    const int frames = ui->totalFrame();
    const double ratio = zw->contentWidth() > 0 ? zg->x() / zw->contentWidth() : 0;
    // With 10 frames, an actor at 450 of a 1000 wide scene gives 4; at 1000 it gives 10, which the
    // clamp lowers to 9.
    const double share = std::trunc(frames * ratio);
    // Clamped as a double first: an actor far outside the scene must not wrap an int.
    const int frame = static_cast<int>(std::clamp(share, 0.0, std::max(0.0, frames - 1.0)));
    if (frame == currFrame) return;

    currFrame = frame;
    if (params == kCaptionMode) {
        startMove();
    } else {
        ui->gotoStop(currFrame);
    }
}

void SubtitlesLogic::startMove() {
    Tween::cancel(t_);
    t_ = Tween::to(ui, kFadeSeconds, {{"alpha", 0}, {"x", ui->x()}, {"y", ui->y() - moveY}},
                   {.onComplete = bind(&SubtitlesLogic::showMove)});
}

void SubtitlesLogic::showMove() {
    if (!ui) return;

    Tween::cancel(t_);
    // currFrame is read only now, so frames passed during the fade-out are skipped.
    ui->gotoStop(currFrame);
    t_ = Tween::to(ui, kFadeSeconds, {{"alpha", 1}, {"x", ui->x()}, {"y", 0}});
}

void SubtitlesLogic::uiDisposeHandle() {
    stopFollowing();
}

void SubtitlesLogic::stopFollowing() {
    Tween::cancel(t_);
    if (zg)
        zg->removeEventListener2(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&SubtitlesLogic::moveHandle));
    if (ui) ui->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&SubtitlesLogic::uiDisposeHandle));
    zg = nullptr;
    ui = nullptr;
    zw = nullptr;
}

}  // namespace quorin
