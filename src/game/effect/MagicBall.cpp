/*
 * Carries a spell from the mage's animation to the caller's callback. cast starts the animation
 * and creates a Spell that listens to the mage; the first event makes it read the ball's point and
 * call throwBall. That function places the ball in the mage's scene and tweens it away, then
 * disposes it and reports back.
 */
#include "game/effect/MagicBall.h"

#include <string>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin::magicBall {
namespace {

constexpr std::string_view kMageLabel = "突击";
constexpr Key kBallPoint = "坐标点_魔法球";
constexpr std::string_view kBallClip = "召唤水晶球";
constexpr double kBallDelaySeconds = 1;
constexpr double kBallFlightSeconds = 1;
/// The ball ends this far above the hero's feet, in design units.
constexpr double kBallRise = 200;

void throwBall(const Ref<ZGameSprite>& mage, const Value& point, const Function& done) {
    const auto world = ZWorld::instance;
    if (!point.isRecord() || !world || !mage->parent()) {
        done();
        return;
    }
    // The point is in the mage's own coordinates, but the ball becomes its sibling, so it is
    // converted to the parent's.
    const Point at = mage->localTo(mage->parent(), {point["x"].toNumber(), point["y"].toNumber()});
    const auto ball = make<ZGameSprite>("effect", std::string(kBallClip));
    world->addProp(ball);
    mage->parent()->addChild(ball);
    ball->setX(at.x);
    ball->setY(at.y);
    ball->setBlendMode(BlendMode::ADD);
    ball->play();
    const auto hero = RoleInfo::getInstance()->user();
    const double x = hero ? hero->x() : at.x;
    // The hero's place is read once, at the throw; later steps of the hero are not followed. With
    // powerScale 2 and the hero at y 900 the ball ends at 500. Without a hero it rises straight
    // up.
    const double y = (hero ? hero->y() : at.y) - kBallRise * Util::powerScale;
    Tween::to(ball, kBallFlightSeconds, {{"alpha", 0}, {"x", x}, {"y", y}},
              {.delay = kBallDelaySeconds, .onComplete = Function([ball, done] {
                                               ball->dispose();
                                               done();
                                           })});
}

/// The spell until the mage reaches its point: the first of the two events reads it, and both listeners go.
class Spell : public Object {
public:
    void construct(const Ref<ZGameSprite>& mage, const Function& done, std::string_view errorLabel) {
        mage_ = mage;
        done_ = done;
        errorLabel_ = errorLabel;
        mage->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&Spell::pointReached));
        mage->addEventListener(ZClip::EVENT_POSITION, bind(&Spell::pointReached));
    }

private:
    void pointReached() {
        // Only the two listeners keep the Spell alive, so removing them could destroy it before
        // the throw.
        const Ref<Spell> self(this);
        mage_->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&Spell::pointReached));
        mage_->removeEventListener(ZClip::EVENT_POSITION, bind(&Spell::pointReached));
        const Value point = mage_->getCurrPositionByName(kBallPoint);
        guard(errorLabel_, [&] { throwBall(mage_, point, done_); });
    }

    Ref<ZGameSprite> mage_;
    Function done_;
    std::string errorLabel_;
};

}  // namespace

void cast(const Ref<ZGameSprite>& mage, const Function& done, std::string_view errorLabel) {
    mage->isHoleMovie = false;
    // The label starts before the Spell listens; otherwise this very jump could be taken for the
    // event that it waits for.
    mage->gotoPlayLabel(std::string(kMageLabel));
    make<Spell>(mage, done, errorLabel);
}

}  // namespace quorin::magicBall
