/*
 * Takes an actor from its last hit through its reward and, if asked, back to life. die() tells the
 * scene and the actor's own listeners, lets go of held actors, pays the reward and then plays the
 * death label, stopping if the actor is disposed on the way. The reward reads fightData_ and
 * propArr and clears the coins, experience and drops it pays. The drop list may be filled before
 * or after the death; isShowDieProp joins the two orders. apart() shatters the actor and then
 * calls die(), while fuhuo() resets the flags for another life.
 */
#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/actor/skills/Given.h"
#include "game/reward/ShowExpEffectLogic.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/reward/ShowPropLogic.h"
#include "game/role/RoleInfo.h"
#include "game/world/ApartLogic.h"
#include "game/world/ZWorld.h"
#include "logic/guide/ShoufuLogic.h"
#include "movie/display/ZImage.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

// An actor's death, its revival, and what a defeated enemy pays the player.

namespace quorin {
namespace {

using C = ZGameSprite;

/// How long the shadow of a shattered actor takes to fade.
constexpr double kShadowFadeSeconds = 1;

/// The soul chance, in per cent, of a monster row at the current difficulty.
double soulChance(const Value& row, bool isBoss) {
    const int quality = row.opt("quality").toInt();
    // Quality 2 starts at 10, which makes 12 at difficulty 2 and 13 at difficulty 3. A quality
    // outside 1 to 3 starts at 1.
    double chance = quality == 1 || quality == 2 ? 10 : quality == 3 ? 5 : 1;
    if (Util::difficult == 2) chance += 2;
    if (Util::difficult == 3) {
        chance += 3;
        // The boss values replace the sum instead of adding to it, and apply at difficulty 3
        // alone: a boss of quality 5 ends at 5, where the sum was 1 + 3 = 4. A boss above quality
        // 5 keeps the sum.
        if (isBoss && quality <= 3) chance = 100;
        if (isBoss && quality == 4) chance = 50;
        if (isBoss && quality == 5) chance = 5;
    }
    return chance;
}

/// A yield scaled for the difficulty: ×1, ×`hardFactor` and ×3`hardFactor`, the fraction dropped.
double scaledForDifficulty(double amount, double hardFactor) {
    const int level = Util::difficult;
    // With a hardFactor of 30, an amount of 7 runs 14, 420, 210 at difficulty 2 and 21, 630 at
    // difficulty 3.
    amount = std::trunc(amount * level);
    if (level > 1) amount = std::trunc(amount * hardFactor);
    if (level == 2) amount = std::trunc(amount * 0.5);
    return amount;
}

/// The level yield of a combat formula plus the fixed amount, in whole units.
double yieldOf(const Value& data, Key levelKey, Key fixedKey, Key formula) {
    double amount = 0;
    if (data[levelKey].isPresent() && Util::plugin(formula))
        amount = std::trunc(Util::callPlugin(formula, data[levelKey]).toNumber());
    // A formula that yields no number counts as 0; NaN would otherwise swallow the fixed amount
    // added next.
    if (isNaN(amount)) amount = 0;
    if (data[fixedKey].isNumber()) amount += std::trunc(data[fixedKey].toNumber());
    return amount;
}

// Runs during static initialisation and publishes these members under their text names. A renamed
// C++ member must keep its text name for callers that look it up by that.
const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("die", &C::die)
                          .method("fuhuo", &C::fuhuo, {true})
                          .method("revive", &C::revive, {true})
                          .method("apart", &C::apart, {0, 0, 0})
                          .method("addApart", &C::addApart)
                          .method("dieShowProp", &C::dieShowProp)
                          .method("setPropArr", &C::setPropArr)
                          .method("addPropObj", &C::addPropObj)
                          .method("addPropItem", &C::addPropItem, {{}, 1, 1})
                          .method("showPropById", &C::showPropById)
                          .field("isDie", &C::isDie)
                          .field("isApart", &C::isApart)
                          .field("isShowfuing", &C::isShowfuing)
                          .field("propArr", &C::propArr)
                          .field("noShowProp", &C::noShowProp)
                          .field("isShowDieProp", &C::isShowDieProp)
                          .property("al", [](C& actor) { return actor.al; });

}  // namespace

// The death work of one actor, reached through death_. It writes its results to the actor's own
// fields, such as propArr and isShowfuing, and keeps just the shatter list for itself.
struct ZGameSprite::Death : ActorFacet {
    using ActorFacet::ActorFacet;

    void releaseEverything();
    /// The monster id whose soul may drop, or none.
    MaybeText soulId(const Value& data) const;
    void payCoinsAndExperience(const Value& data, const Ref<ZWorld>& scene);
    void rollSoul(const Value& data, const std::string& gid);
    bool fillFromHook();
    void appendDraws(std::string_view ids);

    /// Displays that shatter with the actor.
    std::vector<Ref<DisplayObject>> apartV;
};

// The death sequence.

void ZGameSprite::die() {
    if (isDie || isDispose()) return;
    // Set before anything is dispatched, so a listener that calls die() again returns at once.
    isDie = true;

    setIsUnderAttack(true);
    setIsUnderAttack(false);
    // The calls in this sequence can run code that disposes the actor, so it asks again before
    // going on to the next stage.
    if (isDispose()) return;
    if (isFly() && currPlayLabel() != "击倒") {
        isHoleMovie = false;
        gotoPlayLabel("击倒");
        if (isDispose()) return;
    }
    // The scene hears of the death while the bindings and actArr are still in place; listeners of
    // EVENT_DIE further down find them gone. Both dispatches are guarded, so a failing listener
    // does not break off the death.
    if (const auto scene = placedWorld())
        guardQuietly([&] { scene->dispatchEventWith(ZWorld::EVENT_DIE_PERSON, false, this); });
    if (isDispose()) return;

    unBind();
    actArr.clear();
    isRigidBody = false;
    guardQuietly([&] { dispatchEventWith(EVENT_DIE); });
    if (isDispose()) return;

    death_->releaseEverything();
    // The property block holds texts: "0" pays as well.
    const Value dieNum = mcObj_.opt("property").opt("dieNum");
    if (dieNum.isAbsent() || dieNum == 0) dieShowProp();
    if (!isDispose()) playDieLabel();
}

void ZGameSprite::Death::releaseEverything() {
    actor.cancelPast();
    actor.isNoCheckFloor = true;
    actor.currFallAll();
    // The list is moved out before the loop, so whatever cancelPast() does to the actor's pastArr
    // cannot disturb the walk.
    const auto held = std::exchange(actor.pastArr, {});
    for (const Ref<ZGameSprite>& other : held)
        if (other) other->cancelPast();
}

// Rewards.

void ZGameSprite::dieShowProp() {
    const auto player = RoleInfo::getInstance()->user();
    // Nothing is paid for the player, for the player's group, for an actor with prop_user, or
    // while there is no player at all. These cases also leave isShowDieProp unset.
    if (noShowProp || !player || player.get() == this || group() == kPlayerGroup || prop_user) return;

    guard("dieShowPropErr:", [&] {
        // Stays set until fuhuo(). If initPropArr() draws the list after the death, it sees the
        // flag and calls this method again, so late drops are still paid.
        isShowDieProp = true;
        const Value data = fightData_;
        const auto scene = placedWorld();
        MaybeText gid;
        if (scene && data.isRecord()) {
            // Comes first because it leaves gchance in the record for rollSoul(). The roll itself
            // waits until the payment is done, and is dropped if the actor was disposed meanwhile.
            gid = death_->soulId(data);
            death_->payCoinsAndExperience(data, scene);
        }
        if (gid && !isDispose()) death_->rollSoul(data, *gid);
    });
}

MaybeText ZGameSprite::Death::soulId(const Value& data) const {
    const Value chance = data["gchance"];
    // A chance that is present but not above 0 rules the soul out before any lookup. An absent one
    // is worked out further down.
    if (chance.isPresent() && !(chance.toNumber() > 0)) return {};

    std::string id;
    // The record's own gid wins; the model is a fallback, and its row is refused if the type is
    // -1.
    if (given(data["gid"])) {
        id = data["gid"].toText();
    } else if (given(data["model"])) {
        const Value row = RoleInfo::getInstance()->getGidDataFramoModel(data["model"].str());
        if (row.isRecord() && row["type"] != -1) id = row["id"].toText();
    }
    if (id.empty()) return {};

    if (chance.isAbsent()) {
        const Value row = RoleInfo::getInstance()->getMosterData(id);
        // Written back to the record, so rollSoul() reads the same number and a second pass needs
        // no new lookup.
        data.set("gchance", soulChance(row, data["boss"].isPresent()));
    }
    if (!(data["gchance"].toNumber() > 0)) return {};

    // Noted before the roll, so a soul that then fails to drop is noted too.
    RoleInfo::getInstance()->addDieSoul(id);
    return id;
}

// Both amounts are read before their sources are cleared, and the sources are cleared before
// anything is shown, so a nested call finds no coins or experience left.
void ZGameSprite::Death::payCoinsAndExperience(const Value& data, const Ref<ZWorld>& scene) {
    double coins = yieldOf(data, "lvcoin", "coin", "getLVOutMoney");
    double experience = yieldOf(data, "lvexp", "exp", "getLVOutEXP");
    // So that nothing is paid twice.
    data.set("coin", 0);
    data.set("exp", 0);
    // The level keys must go as well as the fixed amounts, or yieldOf() would work out the formula
    // from them again.
    data.remove("lvcoin");
    data.remove("lvexp");

    const Ref<ZGameSprite> self(&actor);
    if (experience != 0) {
        experience = scaledForDifficulty(experience, 10);
        // The scene gets the experience before expScale, the display and the fight info get it
        // after. With 100 at difficulty 2 and an expScale of 1.5, the scene gets 1000 and the
        // display 1500.
        scene->addZhaohuanEXP(experience);
        experience = std::trunc(experience * RoleInfo::getInstance()->expScale);
        ShowExpEffectLogic::show(self, toInt(experience));
        Util::addFightInfo("exp", experience);
    }
    if (coins != 0) {
        coins = scaledForDifficulty(coins, 30);
        Util::addFightInfo("coin", coins);
    }

    // Coins travel with the drop list when there is one, even an empty one, and are shown alone
    // otherwise.
    if (actor.propArr.isList()) {
        const Value drops = std::exchange(actor.propArr, nullptr);
        Util::addFightInfo("propArr", drops);
        ShowPropLogic::show(self, drops, toInt(coins));
    } else if (coins != 0) {
        ShowMoneyLogic::show(self, toInt(coins), self);
    }
}

void ZGameSprite::Death::rollSoul(const Value& data, const std::string& gid) {
    if (!Util::randomProbability(toInt(data["gchance"].toNumber()))) return;

    // An absent gnum means one soul, and 0 or less is raised to one.
    const int count = std::max(1, data["gnum"].intOr(1));
    Util::addFightInfo("soulNum", Value::record({{"gid", Value(gid)}, {"num", count}}));
    actor.isShowfuing = ShoufuLogic::show(Ref(&actor), false, count);
}

// The drop list.

void ZGameSprite::initPropArr() {
    if (prop_user) return;
    // When the hook has done the work, the draws by id are skipped and propArr is not reset.
    if (death_->fillFromHook()) return;

    propArr = nullptr;
    const Value data = fightData_;
    // The general ids and those for the player's job become one list: "12|15" and "7" give
    // "12|15|7". An empty half leaves an empty piece, which appendDraws() skips.
    const std::string ids = data["rewardpa_g"].str() + "|" +
                            data.opt(Key("rewardpa_" + quorin::toText(RoleInfo::getInstance()->job()))).str();
    death_->appendDraws(ids);
    // The actor died before its list existed, so the reward is run again for the drops.
    if (isShowDieProp) dieShowProp();
}

bool ZGameSprite::Death::fillFromHook() {
    const Function hook = Util::plugin("getDropFromEnemy");
    if (!hook) return false;

    return guardQuietly([&] {
        const Value answer = hook(actor.fightData_);
        // An answer that is not a list leaves coin and propArr untouched.
        if (!answer.isList()) return;

        Log::debug(json::stringify(answer));
        const auto entries = answer.peek<List>();
        // Going backwards keeps the lower indexes valid while entries are removed. With coin
        // entries of 5 first and 9 last, coin is set to 9 and then to 5.
        for (int i = entries->size() - 1; i >= 0; --i) {
            const Value entry = entries->at(i);
            if (entry.opt("type") != 0) continue;
            // Walked from the end, so the first coin entry of the list is the one that stays.
            actor.fightData_.set("coin", entry["num"]);
            entries->removeAt(i);
        }
        actor.setPropArr(answer);
    });
}

void ZGameSprite::Death::appendDraws(std::string_view ids) {
    const auto pieces = text::split(ids, "|");
    // Draws are added from the last id to the first, so "12|15|7" puts the drops of 7 at the front
    // of the list.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (it->empty()) continue;
        const Value draw = Util::getPropById(*it);
        for (const Value& entry : draw.items()) actor.addPropObj(entry);
    }
}

void ZGameSprite::setPropArr(const Value& drops) {
    if (!drops.isList()) return;
    // With no list held, the given one is taken as it is; otherwise its entries are added to the
    // one held.
    if (!propArr.isList()) {
        propArr = drops;
        return;
    }
    // A snapshot is walked because drops may be the very list held in propArr, which would grow
    // under the loop.
    for (const Value& entry : drops.peek<List>()->snapshot()) propArr.push(entry);
}

void ZGameSprite::addPropObj(const Value& drop) {
    if (!propArr.isList()) propArr = Value::list();
    propArr.push(drop);
}

void ZGameSprite::addPropItem(const Value& pid, double num, int type) {
    addPropObj(Value::record({{"pid", pid}, {"num", num}, {"type", type}}));
}

void ZGameSprite::showPropById(std::string_view ids) {
    // appendDraws() collects into propArr, so it must be empty for the result to hold these ids
    // alone. The list held before is given up.
    propArr = nullptr;
    death_->appendDraws(ids);
    if (!propArr.isList()) return;

    // What drops now is not the death's list: it would drop, and count, a second time.
    const Value drops = std::exchange(propArr, nullptr);
    ShowPropLogic::show(Ref(this), drops, 0);
}

// Revival.

void ZGameSprite::fuhuo(bool isPlayLabel) {
    if (!isDie || isDispose()) return;
    isDie = false;
    isHoleMovie = false;
    hp = 1;
    setHitStop(false);
    // Without this, an initPropArr() after the revival would pay out for a living actor.
    isShowDieProp = false;
    setIsCheckBorder(true);
    isCheckWorldBorder = true;

    modifyHP(maxHP);
    setIsUnderAttack(false);
    if (isDispose()) return;

    // The label "复活" is preferred, then "保险". Without either, or when no label is wanted, a
    // stopped clip is simply set going.
    if (isPlayLabel && getIsExistLabel("复活")) {
        gotoPlayLabel("复活");
    } else if (isPlayLabel && getIsExistLabel("保险")) {
        gotoPlayLabel("保险");
    } else if (isStop) {
        play();
    }
    if (isDispose()) return;

    recoveryBt();
    setIsNoUnderAttack(true);
    // Added after the label jumps above, so that it answers to a later change of label and not to
    // the revival's own.
    addEventListener(EVENT_GOTOPLAYLABEL, bind(&C::noUnderAttackFin));
}

// The shatter death.

void ZGameSprite::addApart(const Ref<DisplayObject>& d) {
    // Null and repeated displays are ignored. Add them before apart(), which hands the list over
    // as it then stands.
    if (d && std::ranges::count(death_->apartV, d) == 0) death_->apartV.push_back(d);
}

void ZGameSprite::apart(double xp, double yp, int apartType) {
    if (isApart || isDispose()) return;
    // Set first, so that a nested call does not shatter the actor twice.
    isApart = true;

    clearuarea();
    setRotation(0);
    al = make<ApartLogic>(Ref<DisplayObject>(this), xp, yp, 0, death_->apartV, apartType);
    al->start();
    if (shadowImg) Tween::to(shadowImg, kShadowFadeSeconds, {{"alpha", 0}});
    // The pieces are made before die(), which changes the actor's label and may dispose it.
    if (!isDispose()) die();
}

void ZGameSprite::disposeDeath() {
    if (death_.isMade()) death_->apartV.clear();
    al = nullptr;
    propArr = nullptr;
}

}  // namespace quorin
