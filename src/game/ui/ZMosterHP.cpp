/*
 * Draws a health bar as a child of the fighter it belongs to, so it moves along with the fighter
 * and has to undo the fighter's scale. The construct method hooks up the listeners and leaves the
 * placing to setUp, which waits until the fighter is on the stage; from then on a resize places
 * the bar again. The flush method redraws the fill and restarts the fade. The fighter's death or
 * disposal ends in dispose, after which isGone_ turns the other methods into no-ops.
 */
#include "game/ui/ZMosterHP.h"

#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kWidth = 200;
constexpr double kHeight = 15;
constexpr double kBorder = 5;
// The width less a border on both sides, 200 - 2 * 5; the fill height is likewise 15 - 2 * 5.
// Change them together.
constexpr double kFillWidth = 190;
constexpr double kFillHeight = 5;
constexpr uint32_t kOwnSide = 0x00FF00;
constexpr uint32_t kOtherSide = 0xFF0000;
constexpr double kFadeSeconds = 2;

}  // namespace

void ZMosterHP::construct(const Ref<ZGameSprite>& fighter) {
    fighter_ = fighter;
    back_ = addNew<Quad>(kWidth, kHeight, 0x000000);
    fill_ = addNew<Quad>(kFillWidth, kFillHeight,
                         fighter->group() == ZGameSprite::kPlayerGroup ? kOwnSide : kOtherSide);
    fill_->setX(kBorder);
    fill_->setY(kBorder);
    setTouchable(false);
    fighter->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&ZMosterHP::goneHandle));
    fighter->addEventListener(ZGameClip::EVENT_DIE, bind(&ZMosterHP::goneHandle));
    fighter->addChild(this);
    if (fighter->stage()) {
        setUp();
    } else {
        fighter->addEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&ZMosterHP::addedHandle));
    }
}

void ZMosterHP::addedHandle(const Event&) {
    // Runs once: a second setUp would register the resize listener again. Removal relies on a
    // freshly bound listener being equal to the one that was added.
    if (fighter_)
        fighter_->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&ZMosterHP::addedHandle));
    setUp();
}

void ZMosterHP::setUp() {
    if (isGone_) return;
    fighter_->addEventListener(ZClip::EVENT_RESIZE, bind(&ZMosterHP::place));
    place();
}

void ZMosterHP::place() {
    if (isGone_) return;
    const double fighterScale = std::abs(fighter_->scaleX());
    // Cancels the fighter's scale: at fighter scale 0.5 and powerScale 1 the bar gets 2 and shows
    // 200 wide in the parent. A scale of 0 falls back to powerScale instead of dividing by it.
    const double scale = fighterScale > 0 ? Util::powerScale / fighterScale : Util::powerScale;
    setScaleX(scale);
    setScaleY(scale);
    Point at{fighter_->x(), 0};
    if (const auto parent = fighter_->parent()) at = fighter_->globalToLocal(parent->localToGlobal(at));
    // In the fighter's own coordinates. With scale 2 the bar starts 200 left of the centre point,
    // and its top lies 60 above the origin, which is 30 in the parent at fighter scale 0.5.
    setX(at.x - std::floor(kWidth * scale / 2));
    setY(-2 * kHeight * scale);
}

void ZMosterHP::flush() {
    if (isGone_) return;
    // Health of 30 out of 120 gives 0.25, a fill 47.5 wide. Health beyond the maximum fills the
    // bar, and a maximum of 0 shows it empty.
    const double ratio = fighter_->maxHP > 0 ? std::clamp(fighter_->hp / fighter_->maxHP, 0.0, 1.0) : 0;
    fill_->readjustSize(ratio * kFillWidth, kFillHeight);
    setAlpha(1);
    // The earlier fade has to stop, or two tweens would drive the alpha at once.
    Tween::cancel(fade_);
    fade_ = Tween::to(Value(this), kFadeSeconds, {{"alpha", 0.0}});
}

void ZMosterHP::goneHandle(const Event&) {
    dispose();
}

void ZMosterHP::dispose() {
    if (isGone_) return;
    // Set before anything else, so a second call, by death and then disposal, returns at once.
    isGone_ = true;
    if (fighter_) {
        fighter_->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&ZMosterHP::goneHandle));
        fighter_->removeEventListener(ZGameClip::EVENT_DIE, bind(&ZMosterHP::goneHandle));
        fighter_->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&ZMosterHP::addedHandle));
        fighter_->removeEventListener(ZClip::EVENT_RESIZE, bind(&ZMosterHP::place));
        fighter_ = nullptr;
    }
    Tween::cancel(fade_);
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
