/*
 * Runs each swarm from request to return. start files the request in showCatch_ and queues the
 * library; once loading is complete, loadProgress spawns the bats and puts the manager on the
 * clock. From then on advanceTime waits out the delay, steers the bats and ends a swarm when its
 * living bats are home. The bats' damage events go to the owner through prop_user. hasMap_ is true
 * from a start until the stage changes, so that load callbacks and frames which come later do
 * nothing.
 */
#include "game/effect/VampireEffect.h"

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "logic/rules/StageHooks.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin {

Ref<VampireEffect> VampireEffect::instance;

namespace {

using C = VampireEffect;

/// A `delay` of 0 waits for the fighter to move, but not longer than this.
constexpr double kMostWaitMs = 2000;
constexpr double kHuntMs = 5000;
constexpr double kGatherMs = 3000;
constexpr double kLeastSpeed = 20;
constexpr double kSpeedRange = 30;
constexpr double kFadeSeconds = 0.5;
/// The share of a bat's pain that reaches its owner when the swarm does not say.
constexpr double kDefaultPainShare = 0.1;

// These defaults repeat the ones in the class declaration; change both together.
const auto kClass = defineClass<C>("game.effect.VampireEffect")
                        .method("start", &C::start, {{}, {}, 0, 1, 1000, 10, 0.2, 0.05, "吸血蝙蝠"});

double random() {
    return Util::getRandom();
}

/// The standing box of an actor as it shows on the screen.
double shownWidth(const ZGameSprite& actor) {
    // A mirrored actor has a negative scale, hence the absolute value.
    return std::abs(actor.waitWidth() * actor.scaleX());
}

double shownHeight(const ZGameSprite& actor) {
    return std::abs(actor.waitHeight() * actor.scaleY());
}

double halfOf(double width) {
    // Gives a whole number: 101.7 is cut to 101, and its half, 50.5, becomes 50.
    return std::floor(std::trunc(width) / 2);
}

bool isGone(const Ref<ZGameSprite>& actor) {
    // A null actor counts as gone, so callers need no check of their own.
    return !actor || actor->isDie || actor->isDispose() || !actor->parent();
}

void fadeOut(const Ref<ZGameSprite>& actor, const Function& then) {
    Tween::to(actor, kFadeSeconds, {{"alpha", 0}}, {.onComplete = then});
}

}  // namespace

Ref<VampireEffect> VampireEffect::getInstance() {
    if (!instance) instance = make<VampireEffect>();
    return instance;
}

void VampireEffect::construct() {
    GameUtil::addTurnStageListener(bind(&C::turnStageHandle));
}

void VampireEffect::start(const Value& fighter, const MaybeText& endLabel, int type, double moveScale,
                          double delay, int num, double numScale, double underAttackNumScale,
                          const std::string& libStr, const MaybeText& mcName) {
    const auto bp = fighter.as<ZGameSprite>();
    if (!bp) return;
    // Opens the manager again after a stage change has closed it.
    hasMap_ = true;
    Swarm* swarm = swarmOf(bp.get());
    if (!swarm) {
        const Value record = Value::record({{"libStr", libStr},
                                            {"mcName", mcName},
                                            {"num", num},
                                            {"type", type},
                                            {"endLabel", endLabel},
                                            {"delay", delay},
                                            {"moveScale", moveScale},
                                            {"numScale", numScale},
                                            {"underAttackNumScale", underAttackNumScale}});
        showCatch_.push_back({bp, record});
        // Taken after push_back, which may move the swarms in memory; such a pointer must not be
        // kept across another insertion.
        swarm = &showCatch_.back();
    }
    swarm->record.set("srcX", bp->x());
    // Read by waits only for a delay of 0: a fighter that never moves holds its bats for 2 seconds
    // at most.
    swarm->record.set("maxDelay", ZSetTimeout::getNow() + kMostWaitMs);

    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(libStr, "person");
    assets->loadQueue(bind(&C::loadProgress));
}

VampireEffect::Swarm* VampireEffect::swarmOf(const ZGameSprite* fighter) {
    for (Swarm& swarm : showCatch_) {
        if (swarm.fighter.get() == fighter) return &swarm;
    }
    return nullptr;
}

// Spawning.

void VampireEffect::loadProgress(double progress) {
    if (progress < 1 || !hasMap_) return;
    for (size_t i = 0; i < showCatch_.size(); ++i) {
        // One load can serve several requests, and swarms that are already out must not spawn
        // twice.
        if (!showCatch_[i].hasBats) spawn(showCatch_[i]);
    }
    if (!showCatch_.empty()) AnimationClock::add(this);
}

void VampireEffect::spawn(Swarm& swarm) {
    const Ref<ZGameSprite> fighter = swarm.fighter;
    const Value record = swarm.record;
    const double now = ZSetTimeout::getNow();
    // Turns the duration into a point in time: 1000 at clock 50000 becomes 51000. A delay of 0
    // stays as it is, since waits gives it another meaning.
    if (record["delay"].toNumber() > 0) record.set("delay", now + record["delay"].toNumber());

    const double w = shownWidth(*fighter);
    const double h = shownHeight(*fighter);
    // Uses the place where start was called, not where the fighter has moved during the load.
    const double left = record["srcX"].toNumber() - halfOf(w);
    const int type = record["type"].toInt();
    // For type 1 the fighter itself is the target from the outset. Otherwise the first bat
    // searches and the following ones are handed its find.
    Ref<ZGameSprite> target = type == 1 ? fighter : nullptr;
    const auto scene = fighter->world();

    // Set even if no bat can be made. A swarm without bats counts as home when it is first
    // steered, so the fighter still gets its normal state back through end.
    swarm.hasBats = true;
    for (int i = 0; i < record["num"].toInt(); ++i) {
        const auto bat = Util::newPerson(record["libStr"], record["mcName"].str());
        const auto batFighter = Ref(dynamic_cast<BasicPerson*>(bat.get()));
        if (!batFighter) {
            if (bat) bat->dispose();
            continue;
        }
        bat->addEventListener(ZGameSprite::EVENT_ATTACK_NUM, bind(&C::attackNumHandle));
        bat->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK_NUM, bind(&C::underAttackNumHandle));
        bat->forceWeak = true;
        bat->obj = record;
        bat->numScale = record["numScale"].toNumber();
        bat->setAlpha(0);
        Tween::to(bat, kFadeSeconds, {{"alpha", 1}});
        // The health handlers find the owner through this field.
        bat->prop_user = fighter;
        bat->setFightData(fighter->mo);
        bat->setGroup(fighter->group());
        if (scene) scene->addPerson(batFighter, fighter->line());
        // With srcX 400 and a width of 101 the left edge is 350, so the bats appear between 350
        // and 451, and between the feet and the head in height.
        bat->setX(left + w * random());
        bat->setJumpY(fighter->jumpY() - h * random());

        // A random value of 0.5 gives 20 + 30 * 0.5 = 35 pixels a frame when both scales are 1.
        // The differing speeds spread the swarm out.
        Bat entry{bat,
                  (kLeastSpeed + kSpeedRange * random()) * Util::powerScale * record["moveScale"].toNumber(),
                  now + (type == 0 ? kHuntMs : kGatherMs)};
        target = initTarget(entry, fighter, target);
        // A running AI would move the bat against the steering here.
        if (const auto brain = bat->getAi()) {
            brain->isAutoStart = false;
            brain->stop();
        }
        swarm.arr.push_back(std::move(entry));
    }
    // Holds until end lifts it, for both types.
    fighter->setForceNoUnderAttack(true);
    // With an end label the fighter stays in view, as end then plays that label instead of fading
    // it in.
    if (type == 0 && record["endLabel"].isAbsent()) hide(fighter);
}

void VampireEffect::hide(const Ref<ZGameSprite>& fighter) {
    fighter->pause(true);
    fighter->isCheckWorldBorder = false;
    fighter->setIsCheckBorder(false);
    fadeOut(fighter, Function([fighter] {
                // The fighter may have left the scene during the fade.
                if (fighter->parent()) fighter->setVisible(false);
            }));
}

// Gives the bat a target and a random aim point within that target's box. A given `found` is taken
// without a check; otherwise the fighter's AI target is tried, then the scene, where the last
// living enemy in the list wins. Returns null when there is none, and the bat then keeps its old
// offset.
Ref<ZGameSprite> VampireEffect::initTarget(Bat& bat, const Ref<ZGameSprite>& fighter,
                                           const Ref<ZGameSprite>& found) {
    Ref<ZGameSprite> target = found;
    if (!target && fighter->ai) target = fighter->ai->target;
    if (!found && isGone(target)) {
        target = nullptr;
        if (const auto scene = fighter->world()) {
            for (const auto& person : scene->persons) {
                if (person->group() != fighter->group() && !person->isDie && person->parent())
                    target = person;
            }
        }
    }
    bat.ft = target;
    if (target) {
        const double tw = shownWidth(*target);
        // For a width of 100 the offset runs from -50 to 50 around the target's x; y runs from the
        // feet up to the head.
        bat.x = tw * random() - halfOf(tw);
        bat.y = -shownHeight(*target) * random();
    }
    return target;
}

// Steering.

void VampireEffect::advanceTime(double /*time*/) {
    if (!hasMap_) return AnimationClock::remove(this);

    // Swarms that are home are only noted here, because erasing inside the loop would shift the
    // indexes.
    std::vector<const ZGameSprite*> homeward;
    for (size_t i = 0; i < showCatch_.size(); ++i) {
        Swarm& swarm = showCatch_[i];
        if (waits(swarm) || !swarm.hasBats) continue;
        if (steer(swarm)) homeward.push_back(swarm.fighter.get());
    }
    for (const ZGameSprite* fighter : homeward) {
        if (const Swarm* swarm = swarmOf(fighter)) {
            // Copied and erased before end runs: end starts the fighter's animation, and a start
            // called from there must not find the old swarm.
            const Swarm ended = *swarm;
            std::erase_if(showCatch_, [&](const Swarm& s) { return s.fighter.get() == fighter; });
            end(ended);
        }
    }
    if (showCatch_.empty()) AnimationClock::remove(this);
}

// Tells whether the bats still hang in place. Once the wait is over the delay is removed from the
// record, so later frames skip the test. A dead fighter, or one off the scene, holds nothing back.
bool VampireEffect::waits(Swarm& swarm) const {
    const Ref<ZGameSprite> fighter = swarm.fighter;
    const Value record = swarm.record;
    if (fighter->isDie || !fighter->parent() || !record.has("delay")) return false;

    const double delay = record["delay"].toNumber();
    const double now = ZSetTimeout::getNow();
    if (delay <= 0) {
        if (fighter->x() == record["srcX"].toNumber() && now < record["maxDelay"].toNumber()) return true;
    } else if (now < delay) {
        return true;
    }
    record.remove("delay");
    return false;
}

bool VampireEffect::steer(Swarm& swarm) {
    const Ref<ZGameSprite> fighter = swarm.fighter;
    const double now = ZSetTimeout::getNow();
    bool isHome = true;
    Ref<ZGameSprite> shared;
    for (size_t i = swarm.arr.size(); i-- > 0;) {
        Bat& bat = swarm.arr[i];
        const Ref<ZGameSprite> bp = bat.bp;
        // Dead bats do not count, so a swarm that has lost all of them is home.
        if (bp->isDie || bp->isDispose()) continue;

        // The no-attack flag also marks a bat that has already turned home, so the new aim point
        // is drawn once and not every frame.
        if (now > bat.endTime && !bp->isNoUnderAttack()) {
            initTarget(bat, fighter, fighter);
            bp->setIsNoUnderAttack(true);
            bp->isCheckWorldBorder = false;
            bp->setIsCheckBorder(false);
        }
        // The first bat that lost its target searches, and the others reuse the result within this
        // frame.
        if (bat.ft != fighter && isGone(bat.ft)) shared = initTarget(bat, fighter, shared);
        // With no enemy left the bat stays where it is until its end time sends it home.
        if (!bat.ft) {
            isHome = false;
            continue;
        }
        steerBat(bat, bat.ft);
        const double aimX = bat.ft->x() + bat.x;
        const double d = std::abs(bp->x() - aimX);
        // Home means less than one step from the aim point, measured sideways only: at speed 35 a
        // distance of 25 counts, 40 does not.
        if (bat.ft != fighter || d >= bat.speed) isHome = false;
        if (!bp->isHoleMovie && !bp->isUnderAttack() && bp->getIsExistLabel("吸血") && d < bat.speed) {
            bp->isHoleMovie = false;
            bp->gotoPlayLabel("吸血");
        }
    }
    return isHome;
}

// Moves the bat a full step on both axes, without slowing near the aim. It therefore swings around
// the point, which is why steer accepts a distance below one step instead of equality.
void VampireEffect::steerBat(Bat& bat, const Ref<ZGameSprite>& target) const {
    const Ref<ZGameSprite> bp = bat.bp;
    const Point aim{target->x() + bat.x, target->y() + target->jumpY() + bat.y};
    if (bp->line() != target->line()) bp->jumpLine(true);
    if (aim.x > bp->x()) {
        bp->moveToX(bp->x() + bat.speed);
        bp->turnRight();
    } else {
        bp->moveToX(bp->x() - bat.speed);
        bp->turnLeft();
    }
    // Height is compared as y plus jumpY, but only jumpY changes; y is left to the bat's line.
    const double foot = bp->y() + bp->jumpY();
    bp->setJumpY(bp->jumpY() + (aim.y > foot ? bat.speed : -bat.speed));
}

void VampireEffect::end(const Swarm& swarm) {
    for (const Bat& bat : swarm.arr) {
        const Ref<ZGameSprite> bp = bat.bp;
        if (bp->isDispose()) continue;
        fadeOut(bp, Function([bp] { bp->dispose(); }));
    }
    const Ref<ZGameSprite> fighter = swarm.fighter;
    if (fighter->isDispose()) return;
    fighter->pause(false);

    // Makes the fighter open to attack and bound by the borders again. With an end label this
    // happens at once, otherwise only after the fade-in, so it cannot be hit while half visible.
    const auto letIn = [fighter] {
        fighter->setForceNoUnderAttack(false);
        fighter->setIsCheckBorder(true);
        fighter->isCheckWorldBorder = true;
    };
    if (const MaybeText endLabel = swarm.record["endLabel"].maybeText()) {
        letIn();
        fighter->isHoleMovie = false;
        fighter->gotoPlayLabel(*endLabel);
        return;
    }
    fighter->setVisible(true);
    Tween::to(fighter, kFadeSeconds, {{"alpha", 1}}, {.onComplete = Function(letIn)});
}

// Health passing between a bat and its owner.

void VampireEffect::attackNumHandle(const Event& event) {
    const auto bat = event.target.as<ZGameSprite>();
    const double hp = event.data.opt("hp").toNumber();
    // Damage arrives as a negative number: -30 dealt by a bat heals the owner by 30. Zero and
    // positive values pass nothing on.
    if (bat && bat->prop_user && hp < 0) bat->prop_user->modifyHP(-hp);
}

void VampireEffect::underAttackNumHandle(const Event& event) {
    const auto bat = event.target.as<ZGameSprite>();
    const double hp = event.data.opt("hp").toNumber();
    // Written as a negation so that a NaN is turned away too.
    if (!bat || !bat->prop_user || !(hp < 0)) return;

    double share = bat->obj.opt("underAttackNumScale").toNumber();
    if (isNaN(share)) share = kDefaultPainShare;
    const double loss = hp * share;
    // The owner never dies of this: -200 at a share of 0.05 costs 10, and an owner with 10 health
    // or less loses nothing.
    if (std::abs(loss) < bat->prop_user->hp) bat->prop_user->modifyHP(loss);
}

bool VampireEffect::turnStageHandle() {
    showCatch_.clear();
    hasMap_ = false;
    AnimationClock::remove(this);
    return false;
}

}  // namespace quorin
