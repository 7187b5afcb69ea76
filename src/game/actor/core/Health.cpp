/*
 * Changes an actor's health, floats the matching number over it and keeps its armour gauge in
 * step. A change runs through modifyHP, which limits healing, settles death, then wears the
 * armour, sends the event and shows the number. The armour's maximum comes from setBatiNum; breaks
 * and decay lower the ceiling to which recovery fills it, until too little is left and it is given
 * up. Maximum health must be known before percentage armour is set, since the maximum is worked
 * out at that moment.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/actor/ZGameUtil.h"
#include "game/combat/BatiLogic.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

// An actor's health, the numbers that float up from it, and its super-armour gauge.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kHealColor = 0x00FF00;
constexpr double kNumberSize = 2;
/// What a critical hit adds to that, unless its record says.
constexpr double kCritSize = 2;
/// Where floating texts start, as a share of the actor's height.
constexpr double kTextHeight = 0.8;
/// How long damage keeps the armour from refilling.
constexpr double kArmourHoldMs = 10000;
/// Armour that can no longer hold this per cent of its maximum is gone for good.
constexpr double kLeastArmourPercent = 10;

Point textOrigin(const ZGameSprite& actor) {
    return {actor.x(), actor.floorY() - kTextHeight * actor.height()};
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("modifyHP", &C::modifyHP)
                          .method("showEffectText", &C::showEffectText)
                          .method("showEffectTextByLib", &C::showEffectTextByLib)
                          .method("setBatiNum", &C::setBatiNum, {{}, true})
                          .method("recoveryBt", &C::recoveryBt)
                          .property("batiDecay", &C::batiDecay, &C::setBatiDecay)
                          .property("batiDisableNum", &C::batiDisableNum, &C::setBatiDisableNum)
                          .field("hp", &C::hp)
                          .field("maxHP", &C::maxHP)
                          .field("isNoDie", &C::isNoDie)
                          .field("hitDie", &C::hitDie)
                          .field("minHitNum", &C::minHitNum)
                          .field("maxHitNum", &C::maxHitNum)
                          .field("uaObj", &C::uaObj)
                          .field("hitColor", &C::hitColor)
                          .field("critHitColor", &C::critHitColor)
                          .property("btl", [](C& actor) { return actor.btl; })
                          .field("batiNum", &C::batiNum)
                          .field("maxBatiNum", &C::maxBatiNum)
                          .field("srcBtNum", &C::srcBtNum)
                          .field("isBtNoScaleNum", &C::isBtNoScaleNum);

}  // namespace

// Holds nothing but the actor, so it is built afresh wherever a step is needed.
struct ZGameSprite::Health {
    void wearArmour(double change) const;
    void showNumber(double num, Point at, bool isScattered) const;
    /// Breaks the armour for good, if that is what its wear has come to.
    bool giveUpWornArmour() const;

    ZGameSprite& actor;
};

void ZGameSprite::modifyHP(double num, std::optional<Point> p, double armorNum, const Value& attackObj,
                           bool isOverflow) {
    // Damage is negative and healing positive. An actor at or below zero is not brought back from
    // here.
    if (hp <= 0 || isNaN(num)) return;
    // At 90 of 100, healing by 30 counts as 10. At full health the call ends here, without event,
    // number or armour change, unless overflow is allowed.
    if (num > 0 && !isOverflow) {
        num = std::min(num, maxHP - hp);
        if (num <= 0) return;
    }

    hp += num;
    // Only hp is corrected, not num: with 5 left, a hit of 30 leaves 1 while the event and the
    // number still carry the full 30.
    if (hp <= 0 && isNoDie) hp = 1;
    if (hp <= 0) die();

    const Health steps{*this};
    // A given point supplies its height alone; the horizontal place is the actor's own.
    const Point at{x(), p ? p->y : floorY() - waitHeight() * scaleY()};
    // Damage wears the armour by its own amount unless armorNum says otherwise. Healing passes
    // armorNum as it is, and NaN there leaves the gauge alone.
    steps.wearArmour(num < 0 ? givenOr(armorNum, num) : armorNum);
    // Comes after the wear, so this label or skill setting makes the actor rigid whatever the
    // gauge has just decided.
    if (checkKeepProperty("霸体") || currSkillObj().opt("bati") == "2") isRigidBody = true;
    dispatchEventWith(EVENT_MODIFY_HP, false, num);

    steps.showNumber(num, at, p.has_value());
    guard("Util.pluginObj.showUnderAttackNum:",
          [&] { Util::callPlugin("showUnderAttackNum", num, at.x, at.y, attackObj, this); });
    if (const auto scene = placedWorld(); scene && hp <= 0)
        scene->showEffectText(Util::isHexie() ? "消灭" : "dead", at.x, at.y);
}

void ZGameSprite::Health::wearArmour(double change) const {
    const Ref<BatiLogic> gauge = actor.btl;
    if (!gauge || isNaN(change)) return;
    // An actor with a job wears its armour only while default rigidity is on, globally or for
    // itself, and while it lives and the gauge is not forced. Others skip these tests.
    if (actor.fightData().opt("job").isPresent()) {
        const bool isSwitchedOn = ZGameUtil::isDefaultRigidBody || actor.defaultRigidBody;
        if (!isSwitchedOn || actor.hp <= 0 || gauge->force()) return;
    }

    gauge->modifyNum(change);
    gauge->stop(kArmourHoldMs);
    if (!gauge->force()) actor.isRigidBody = true;
}

void ZGameSprite::Health::showNumber(double num, Point at, bool isScattered) const {
    const auto scene = actor.placedWorld();
    if (!scene || num == 0) return;

    uint32_t color = num > 0 ? kHealColor : actor.hitColor;
    double size = kNumberSize;
    // A critical hit is drawn at 2 + 2 = 4, or at 2 + 3 = 5 when its record has crits 3.
    if (actor.uaObj.opt("isCrit")) {
        color = actor.critHitColor;
        size += actor.uaObj["crits"].numberOr(kCritSize);
    }
    // Rounded up, so a loss of 0.3 shows as 1 and not as 0.
    scene->showEffectText(quorin::toText(std::ceil(std::abs(num))), at.x, at.y, color, size, isScattered);
}

// Floating texts.

void ZGameSprite::showEffectText(std::string_view text) {
    const Point at = textOrigin(*this);
    if (const auto scene = placedWorld()) scene->showEffectText(text, at.x, at.y, kWhite, 1, false);
}

void ZGameSprite::showEffectTextByLib(const Value& libObj, std::string_view mcName, int moveType) {
    // Nothing given means the actor's own library and a record is used as it stands. A text is
    // looked up by name, and a failed lookup ends the call with a log entry.
    Value lib = libObj.isPresent() ? libObj : libObj_;
    if (libObj.isText()) {
        lib = ZAssetManager::getInstance()->getLibObj(libObj.view());
        if (lib.isAbsent()) return Log::debug("没有找到库文件:" + libObj.str(), Log::ERROR);
    }
    const auto scene = placedWorld();
    if (!scene) return;

    const auto clip = make<ZClip>(lib, mcName, ClipOptions{.initObj = inheritedMembers()});
    if (clip->isMovie()) clip->play();
    clip->alignPivot();
    clip->setPosition(textOrigin(*this));
    scene->showEffectTextByDisplay(clip, -gameDirection(), moveType);
}

// The armour gauge.

void ZGameSprite::setBatiNum(double num, bool isRecover) {
    srcBtNum = num;
    if (!truthy(num)) {
        batiNum = maxBatiNum = kNaN;
        // The member is emptied before the gauge is disposed of, so code reached from dispose()
        // finds no gauge here.
        if (const auto gauge = std::exchange(btl, nullptr)) gauge->dispose();
        return;
    }

    // A disposed actor gets no new gauge, and recoveryBt then returns without filling anything.
    if (!btl && !isDispose()) btl = make<BatiLogic>(Ref(this));
    // With maxHP 2000, a num of 25 gives 500, or plain 25 when scaling is off. A later change of
    // maxHP does not alter this figure until the method runs again.
    maxBatiNum = isBtNoScaleNum ? num : maxHP * num / 100;
    // Without a refill a level that already exists is kept, even though the maximum may have
    // moved.
    if (isRecover || isNaN(batiNum)) recoveryBt();
    dispatchEventWith(EVENT_MODIFY_BATI);
}

// With a maximum of 500, three breaks and a decay of 20 the ceiling is 500 - 5 * 3 * 20 = 200.
double ZGameSprite::batiCeiling() const {
    return maxBatiNum - maxBatiNum / 100 * batiDisableNum_ * batiDecay_;
}

bool ZGameSprite::Health::giveUpWornArmour() const {
    // On the per cents, which are whole numbers, so that rounding cannot tip the scale.
    const double percentLeft = 100 - static_cast<double>(actor.batiDisableNum_) * actor.batiDecay_;
    // Exactly ten per cent still holds: at a decay of 30, three breaks leave 10 and the armour
    // stays, four leave -20 and it goes. A NaN maximum means that no armour was set.
    if (isNaN(actor.maxBatiNum) || percentLeft >= kLeastArmourPercent) return false;

    Log::debug("装甲被损坏过量，霸体无法再恢复,也无法再霸体。");
    if (actor.btl) actor.btl->setForce(true);
    actor.batiNum = 0;
    actor.dispatchEventWith(EVENT_MODIFY_BATI, false, 0);
    return true;
}

// Fills to the ceiling, not to the maximum. The worn-out test must come first, because going on
// would lift the force that giveUpWornArmour has just set.
void ZGameSprite::recoveryBt() {
    const Ref<BatiLogic> gauge = btl;
    if (!gauge || Health{*this}.giveUpWornArmour()) return;

    batiNum = batiCeiling();
    gauge->setForce(false);
    gauge->stop();
    dispatchEventWith(EVENT_MODIFY_BATI, false, 0);
}

// Refills to the new ceiling, so changing the decay also restores armour lost to hits, unlike
// setBatiDisableNum.
void ZGameSprite::setBatiDecay(int percent) {
    batiDecay_ = percent;
    recoveryBt();
}

void ZGameSprite::setBatiDisableNum(int breaks) {
    batiDisableNum_ = breaks;
    // The level can only fall here: under a ceiling of 400, 450 drops to 400 and 300 stays. The
    // negated comparison also returns for a NaN level.
    if (Health{*this}.giveUpWornArmour() || !(batiNum > batiCeiling())) return;

    batiNum = batiCeiling();
    dispatchEventWith(EVENT_MODIFY_BATI, false, 0);
}

void ZGameSprite::disposeHealth() {
    if (const auto gauge = std::exchange(btl, nullptr)) gauge->dispose();
    uaObj = nullptr;
}

}  // namespace quorin
