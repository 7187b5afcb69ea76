/*
 * Carries a fighter through its descent on a thread. `construct` marks the fighter as entering,
 * picks the height to stop at, finds or spins the thread and listens for hits; `start` then tweens
 * the fighter's jump height. Either `descended` or `hitHandle` ends it: both clear the mark, stop
 * listening, remove the thread and play the label that follows.
 */
#include "persons/DownLogic.h"

#include "game/hero/persons/RMBasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "runtime/Random.h"

namespace quorin {
namespace {

using C = DownLogic;

constexpr std::string_view kThreadName = "蜘蛛丝";
/// It stops between 20 % and 40 % of the world's height above the floor.
constexpr double kLeastRise = 0.2;
constexpr double kRiseSpread = 0.2;
constexpr double kDescentSeconds = 1;
/// The thread that it spins when its clip has none: a thin line of this size and alpha, made wider.
constexpr double kSpunWidth = 2;
constexpr double kSpunLength = 100;
constexpr double kSpunAlpha = 0.3;
constexpr double kThreadWidth = 8;

}  // namespace

void DownLogic::construct(const Ref<RMBasicPerson>& fighter) {
    bp = fighter;
    bp->fightIniting = true;
    const auto scene = ZWorld::instance;
    const double height = scene ? scene->height() : 0;
    // In a world 600 high this gives a value from -120 to -240. Without a world it is 0, the
    // floor.
    maxY = -(height * kLeastRise) - height * kRiseSpread * Random::next();

    // The clip's own thread comes first, then one spun at the area of that name. With neither, the
    // fighter comes down without a thread.
    xian = bp->getChildByName(kThreadName);
    if (!xian) {
        const Value area = bp->getCurrAreaById(Value(kThreadName));
        if (area.isRecord()) {
            const auto line = make<Quad>(kSpunWidth, kSpunLength, 0xFFFFFF);
            line->setAlpha(kSpunAlpha);
            line->setPivot(1, kSpunLength);
            line->setPosition(area["x"].numberOr(0), area["y"].numberOr(0));
            bp->addChild(line);
            xian = line;
        }
    }
    if (xian) {
        xian->setWidth(kThreadWidth);
        // The height is in the fighter's own scale, so it is divided by that: 600 at a scale of
        // 0.5 becomes 1200.
        if (scene && bp->scaleY() != 0) xian->setHeight(scene->contentHeight() / bp->scaleY());
    }
    bp->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&C::hitHandle));
}

void DownLogic::start() {
    if (isDisposed() || !bp) return;
    // A second call replaces the running descent and goes on from the present height, so two
    // tweens never pull at once.
    Tween::cancel(t);
    // The callback's reference keeps this object alive for as long as the tween holds it.
    // `dispose` clears `bp`, hence the test inside.
    const Ref<DownLogic> self(this);
    t = Tween::number(bp->jumpY(), maxY, kDescentSeconds,
                      [self](double height) {
                          if (self->bp) self->bp->setJumpY(height);
                      },
                      {.transition = "easeOut", .onComplete = bind(&C::descended)});
}

void DownLogic::descended() {
    Tween::cancel(t);
    if (!bp) return;
    // This reference keeps the fighter for the lines below, even if one of these calls leads to
    // `dispose`, which clears `bp`.
    const Ref<RMBasicPerson> fighter = bp;
    fighter->fightIniting = false;
    fighter->removeEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&C::hitHandle));
    dropThread();
    fighter->isHoleMovie = false;
    fighter->gotoPlayLabel("掉落");
}

void DownLogic::hitHandle() {
    // The tween has to stop first, or it would go on setting the height and end in `descended`
    // after the knockdown.
    Tween::cancel(t);
    if (!bp) return;
    const Ref<RMBasicPerson> fighter = bp;
    fighter->isHoleMovie = false;
    fighter->fightIniting = false;
    fighter->gotoPlayLabel("击倒");
    fighter->removeEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&C::hitHandle));
    dropThread();
}

void DownLogic::dropThread() {
    if (!xian) return;
    xian->removeFromParent(true);
    xian = nullptr;
}

// Lets go of the fighter without ending the descent: no label is played, and a thread that still
// hangs is left to the fighter as its child.
void DownLogic::dispose() {
    if (isDisposed()) return;
    Tween::cancel(t);
    if (bp) bp->removeEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&C::hitHandle));
    bp = nullptr;
    xian = nullptr;
    Object::dispose();
}

}  // namespace quorin
