#include <algorithm>
#include <cmath>
#include <string>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Scenes.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/fight/FightSteps.h"
#include "logic/story/StoryLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/DieUI.h"
#include "ui/ZAlert.h"

// Death, revive and the daily fight counts of a stage.

namespace quorin {
namespace {

using C = ShowStageLogic;

constexpr std::string_view kArena = "竞技场";
/// Revive offers since the last town, and their prices in diamonds.
constexpr int kMaxOffers = 3;
constexpr int kReviveDiamonds[kMaxOffers] = {10, 50, 100};
/// The arena's retry fee when its round names none.
constexpr double kArenaFee = 100;
constexpr double kOfferDelayMs = 3000;
/// How far from a pit's rim a hero whom it took stands again, in the layout's units.
constexpr double kRimClearance = 120;
constexpr double kBlackOutSeconds = 1;
/// The near-death overlay shows below half health, and fades out over half a second.
constexpr double kNearDeathRatio = 0.5;
constexpr double kOverlayFadeSeconds = 0.5;
/// The daily counts start over at 04:00.
constexpr std::string_view kDayStart = "4";
constexpr double kDayHours = 24;

/// State that only this facet uses.
struct Death {
    Ref<ZClip> overlay;
    Ref<Tween> overlayFade;
    bool isOverlayLoading = false;
    Ref<Quad> blackout;
    Ref<Tween> blackoutFade;
    /// Where the hero stands again when a pit took him: `x` and `line` as the fight record keeps them.
    Value rim;
    bool isWatchingStories = false;
    /// The fight clock ran when the revive was offered: it stands while the question does.
    bool wasClockRunning = false;
};

Death& death() {
    static Death state;
    return state;
}

Ref<SaveLogic> save() {
    return SaveLogic::getInstance();
}

bool isArena(const Value& stage) {
    return stage.opt("warID").equalsText(kArena);
}

std::string countKey(const Value& sceneID) {
    return "ff_" + sceneID.str();
}

/// A war of a stage group, which the daily counts and best results are kept for.
bool isGroupWar(const Value& stage) {
    return stage.opt("warID").isPresent() && stage.opt("group").isPresent() &&
           stage.opt("sceneID").isPresent();
}

/// The scene of a daily count: the one given, else the stage's own when the stage is a war of a group.
Value countScene(const Value& stage, const Value& sceneID) {
    if (sceneID.isPresent()) return sceneID;
    return isGroupWar(stage) ? stage["sceneID"] : Value();
}

std::string difficultyKey(int difficultNum) {
    return Value(difficultNum == -1 ? Util::difficult : difficultNum).toText();
}

/// The record's entry under `key`, made when it is missing.
Value entryOf(const Value& parent, const Key& key) {
    if (!parent.opt(key).isRecord()) parent.set(key, Value::record());
    return parent[key];
}

/// The id that analytics name a stage by: its war, else its scene.
Value stageID(const Value& stage) {
    return stage.opt("warID").isPresent() ? stage["warID"] : stage.opt("sceneID");
}

/// The monster group of the map fight under way: the map stores the whole record of the icon that was met.
Value encounterGroup(const Value& stored) {
    return stored.isRecord() ? stored.opt("mosterGroup") : stored;
}

/// The fight text for analytics: the map fight's story and group, and the arena's round.
std::string fightText(bool isDeathText) {
    const auto store = save();
    const Value story = store->getObject("fightStoryId");
    const Value group = store->getObject("fightMosterGroup");
    std::string text;
    if (story.isPresent()) text += "剧情ID:" + story.str() + ";";
    const Value groupID = encounterGroup(group);
    if (groupID.isPresent()) text += "怪物组:" + groupID.str() + ";";
    const Value stage = C::getInstance()->stageObj;
    if (isDeathText && text.empty()) text = "死亡场景:" + stageID(stage).str();
    if (isArena(stage) && ColosseumHall::instance) {
        const Value round = ColosseumHall::instance->currFO;
        const Value soul = ColosseumHall::instance->soul;
        if (round.isPresent()) {
            text += "竞技场ID:" + round.opt("id").str() + " 组:" + round.opt("group").str() + ";";
        } else if (soul.isPresent()) {
            // A contract fight: the partner being won.
            text += "收服竞技场:" + soul.opt("id").str() + ";";
        }
    }
    return text;
}

void reportDeath() {
    guardQuietly([] {
        const auto store = save();
        const Value stage = C::getInstance()->stageObj;
        const Value event = Value::record({{"warID", stage.opt("warID")}, {"sceneID", stage.opt("sceneID")}});
        if (store->getObject("fightStoryId").isPresent())
            event.set("fightStoryID", store->getObject("fightStoryId"));
        if (const Value group = encounterGroup(store->getObject("fightMosterGroup")); group.isPresent())
            event.set("mosterGroup", group);
        event.set("tip", Value(fightText(false)));
        Util::saveSDK("die", event);

        const std::string text = fightText(true);
        const Value entry = Value::record();
        entry.set(Key("ID:" + Util::username.value_or("")), Value(text));
        Util::saveSDK("个体玩儿家死亡情况", entry);
        if (store->getObject(Key(text)).isAbsent()) {
            store->saveObject(Key(text), "1");
            entry.set("死亡情况", Value(text));
            Util::saveSDK("去重后的场景死亡情况", entry);
        }
    });
}

/// The state record of the mission whose story runs, when the player holds it; and its death key.
Value runningMissionState(std::string& key) {
    const Value mo = StoryLogic::getInstance()->startMO;
    if (mo.isAbsent()) return nullptr;
    const auto missions = MissionLogic::getInstance();
    const Value state = missions->getCurrMission(mo.opt("id").maybeText());
    if (!state.isRecord()) return nullptr;
    const std::string child = missions->getMOChildID(mo);
    key = "dieNum_" + (child.empty() ? std::string("0") : child);
    return state;
}

void countMissionDeath(int step) {
    std::string key;
    const Value state = runningMissionState(key);
    if (state.isAbsent()) return;
    const int num = state.opt(Key(key)).toInt() + step;
    num <= 0 ? (void)state.remove(Key(key)) : state.set(Key(key), num);
    RoleInfo::getInstance()->saveMission();
}

Value heroRecord() {
    const Value minfo = ParseMosterLogic::fightInfo.opt("minfo");
    return minfo.opt("user");
}

/// The hero's entry in the fight record, made when it is missing.
Value heroEntry() {
    if (!ParseMosterLogic::fightInfo.isRecord()) ParseMosterLogic::fightInfo = Value::record();
    return entryOf(entryOf(ParseMosterLogic::fightInfo, "minfo"), "user");
}

/// The nearer rim of the pit that the hero is falling into, a step clear of it, in his own lane, and his
/// facing there, away from the pit; null when he is not falling into one.
Value rimBeside(const ZGameSprite& hero) {
    const Value pit = hero.currFallAO;
    const double left = pit.opt("x").numberOr(kNaN);
    const double right = pit.opt("x2").numberOr(kNaN);
    if (std::isnan(left) || std::isnan(right)) return nullptr;
    const double clearance = kRimClearance * Util::powerScale;
    const bool isWestRim = hero.x() - left <= right - hero.x();
    const double x = isWestRim ? left - clearance : right + clearance;
    return Value::record({{"x", x / Util::powerScale}, {"line", hero.line()}, {"faceLeft", isWestRim}});
}

/// A hero whom a pit took is gone from the field, so he cannot rise where he lies: the same war is entered
/// again, its progress kept, and he arrives on the pit's rim with full health.
void reenterBesidePit(const Value& rim) {
    const Value hero = heroEntry();
    hero.remove("hp");
    hero.remove("isDie");
    if (rim.isRecord()) {
        hero.set("x", rim["x"]);
        hero.set("line", rim["line"]);
        // Facing the pit, a player who struck on at once was carried back over the rim by his own combo.
        hero.set("faceLeft", rim["faceLeft"]);
    }
    ParseMosterLogic::saveFightInfo();
    C::getInstance()->flush();
}

void setEveryoneHittable(bool isHittable) {
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;
    for (const auto& actor : std::vector(world->worldSprites)) {
        if (actor && !actor->isDie) actor->setIsNoUnderAttack(!isHittable);
    }
}

void blackOut();

/// `asked` is the offer as the player read it: {cost, isArena}. A revive that cannot be paid is none.
void answer(int pressed, const Value& asked) {
    Death& state = death();
    const auto stages = C::getInstance();
    const int cost = asked.opt("cost").toInt();
    const bool isArenaOffer = asked.opt("isArena").truthy();
    const auto role = RoleInfo::getInstance();
    const bool isPaid =
        pressed == ZAlert::OK && (isArenaOffer ? role->modifyGold(-cost, true, "消耗金币复活")
                                               : role->modifyDiamond(-cost, true, "消耗钻石复活"));
    if (!isPaid) {
        blackOut();
        return;
    }
    countMissionDeath(-1);
    save()->saveObject("isDie", {});
    if (std::exchange(state.wasClockRunning, false)) ZFightUI::isStartTime = true;
    if (isArenaOffer) {
        if (const Ref<ZWorld> world = ZWorld::instance) {
            for (const auto& actor : std::vector(world->worldSprites)) {
                if (actor) Preload::getInstance()->addPreload(actor->libObj());
            }
            world->dispose();
        }
        ParseMosterLogic::resetFightInfo();
        ShowCurrScriptLogic::getInstance()->parse({}, std::string(kArena));
        return;
    }
    ShowCurrScriptLogic::getInstance()->removeFightObj("user_hp");
    if (!stages->user || stages->user->isDispose()) {
        reenterBesidePit(std::exchange(state.rim, nullptr));
        return;
    }
    const Value hero = heroRecord();
    if (hero.isRecord()) {
        hero.remove("hp");
        hero.remove("isDie");
        ParseMosterLogic::saveFightInfo();
    }
    setEveryoneHittable(true);
    stages->user->fuhuo();
    if (const auto fights = ParseMosterLogic::instance) fights->heroRevived();
}

const Function& answerFun() {
    static const Function fun([](int pressed, const Value& asked) { answer(pressed, asked); });
    return fun;
}

/// The question of a revive stops the fight's clock, which the answer starts again for a fight that goes on.
void askRevive(const std::string& question, const Value& asked) {
    death().wasClockRunning = std::exchange(ZFightUI::isStartTime, false);
    // It comes by itself as a fight ends, under taps that may still be striking the fight or breaking a hold.
    ZAlert::holdBackTaps(ZAlert::show(question, ZAlert::OK | ZAlert::CANCEL, answerFun(), asked));
}

/// After the hero's fall: a paid revive, while offers and money last.
void offer() {
    const auto store = save();
    const auto role = RoleInfo::getInstance();
    const Value stage = C::getInstance()->stageObj;
    if (isArena(stage)) {
        const int n = store->getObject("arenaDieNum").toInt();
        if (n < kMaxOffers) {
            const Value round = ColosseumHall::instance ? ColosseumHall::instance->currFO : Value();
            const double fee = round.opt("money").isPresent() && !std::isnan(round["money"].toNumber())
                                   ? round["money"].toNumber()
                                   : kArenaFee;
            int cost = toInt(fee * (n + 1));
            if (store->getObject("cancelArenaNum").isPresent()) {
                cost = 1;
            } else {
                store->saveObject("arenaDieNum", n + 1);
            }
            if (cost < role->gold()) {
                askRevive(fmt::format("是否要花费{}金币重新挑战当前回合？", cost),
                          Value::record({{"cost", cost}, {"isArena", true}}));
                return;
            }
        }
    } else {
        const int n = store->getObject("dieNum").toInt();
        if (n < kMaxOffers) {
            // The counter rises even when the player cannot pay.
            store->saveObject("dieNum", n + 1);
            const int cost = kReviveDiamonds[n];
            if (cost <= role->diamond()) {
                askRevive(fmt::format("是否要花费{}钻石满血原地复活？", cost),
                          Value::record({{"cost", cost}, {"isArena", false}}));
                return;
            }
        }
    }
    blackOut();
}

void blackOut() {
    Death& state = death();
    guard("dieLogicContinue:", [] {
        const Value id = stageID(C::getInstance()->stageObj);
        Util::sdkSave("getAnalyticsMission", "onMissionFailed", {id, Value(fightText(false))});
    });
    if (!state.blackout) state.blackout = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    state.blackout->readjustSize(Util::stageW, Util::stageH);
    state.blackout->setAlpha(0);
    Util::root()->addChild(state.blackout);
    Tween::cancel(state.blackoutFade);
    static const Function faded([] { C::getInstance()->dieContinue(); });
    state.blackoutFade =
        Tween::to(Value(state.blackout), kBlackOutSeconds, {{"alpha", 1.0}}, {.onComplete = faded});
}

void hideOverlay() {
    Death& state = death();
    if (state.overlay && state.overlay->isDispose()) state.overlay = nullptr;
    if (!state.overlay || !state.overlay->parent() || state.overlayFade) return;
    const Ref<ZClip> overlay = state.overlay;
    static const Function gone([] {
        Death& s = death();
        s.overlayFade = nullptr;
        if (s.overlay) Util::disposeDisplay(std::exchange(s.overlay, nullptr));
    });
    state.overlayFade =
        Tween::to(Value(overlay), kOverlayFadeSeconds, {{"alpha", 0.0}}, {.onComplete = gone});
}

void showOverlay(const Value& lib, double ratio) {
    Death& state = death();
    if (state.overlay && state.overlay->isDispose()) state.overlay = nullptr;
    if (!state.overlay) {
        const auto made = Util::newMovieDisplay(lib).as<ZClip>();
        if (!made) return;
        state.overlay = made;
    }
    Tween::cancel(state.overlayFade);
    const Ref<ZClip> overlay = state.overlay;
    if (!overlay->parent()) {
        const Ref<ZWorld> world = ZWorld::instance;
        if (world && world->parent()) {
            const Ref<Sprite> parent = world->parent();
            parent->addChildAt(overlay, parent->getChildIndex(world) + 1);
        } else {
            const auto root = Util::root();
            root->addChildAt(overlay, std::min(1, root->numChildren()));
        }
        overlay->setWidth(Util::stageW);
        overlay->setHeight(Util::stageH);
        overlay->play();
    }
    overlay->setAlpha(1 - ratio / kNearDeathRatio);
}

void nearDeath(double ratio) {
    Death& state = death();
    if (state.overlay && state.overlay->isDispose()) state.overlay = nullptr;
    if (ratio >= kNearDeathRatio) {
        hideOverlay();
        return;
    }
    if (state.overlay) {
        showOverlay(state.overlay->libObj(), ratio);
        return;
    }
    if (state.isOverlayLoading) return;
    state.isOverlayLoading = true;
    ZAssetManager::load("binsixiaoguo.zmc", "ui", Function([ratio](const Value& lib) {
                            death().isOverlayLoading = false;
                            if (lib.isPresent()) showOverlay(lib, ratio);
                        }));
}

/// A story that waited for the fight to end has ended or gone: the hero's deaths are the stage's again.
const Function& storiesEndedFun() {
    static const Function fun([] {
        const auto stages = C::getInstance();
        if (!StoryLogic::getInstance()->checkIsFin()) return;
        if (stages->user && stages->user->isDie) return;
        stages->isNoDefaultDieLogic = false;
    });
    return fun;
}

}  // namespace

Value ShowStageLogic::getStageData(const Value& group, const Value& sceneID, int difficultNum) const {
    const Value scene = countScene(stageObj, sceneID);
    if (scene.isAbsent()) return nullptr;
    const Value groupID = group.isPresent() ? group : stageObj.opt("group");
    const Value record = save()->readFromSql(countKey(scene));
    const Value entry = record.opt(Key(difficultyKey(difficultNum))).opt(Key(groupID.str()));
    return entry.isPresent() ? entry : Value(nullptr);
}

int ShowStageLogic::getStageDataNum(const Value& group, const Value& sceneID, int difficultNum) const {
    const Value count = getStageData(group, sceneID, difficultNum).opt("fo");
    if (count.isAbsent()) return maxStageNum;
    if (Util::timestamp() < count.opt("timeout").toNumber()) {
        return std::max(0, maxStageNum - count.opt("num").toInt());
    }
    return maxStageNum;
}

void ShowStageLogic::addFightNum(const Value& group, const Value& sceneID, int difficultNum) {
    const Value scene = countScene(stageObj, sceneID);
    if (scene.isAbsent()) return;
    const Value groupID = group.isPresent() ? group : stageObj.opt("group");
    const Value stored = save()->readFromSql(countKey(scene));
    const Value record = stored.isRecord() ? stored : Value::record();
    const Value entry = entryOf(entryOf(record, Key(difficultyKey(difficultNum))), Key(groupID.str()));
    const Value count = entryOf(entry, "fo");
    const double now = Util::timestamp();
    if (count.opt("timeout").isAbsent() || now >= count["timeout"].toNumber()) {
        count.set("num", 1);
        count.set("timeout", Util::getTimeout(kDayStart, kDayHours));
        count.set("cycle", kDayHours);
        count.set("time", kDayStart);
    } else {
        count.set("num", count.opt("num").toInt() + 1);
    }
    save()->saveToSql(countKey(scene), record);
}

void ShowStageLogic::finStage(const Value& o) {
    if (!isGroupWar(stageObj)) return;
    guard("finStageErr:", [&] {
        const int stars = GameUtil::getFightStar(o);
        const Value event = Value::record();
        event.set(Key(stageObj["sceneID"].str()),
                  Value(fmt::format("{}_{}_{}星", stageObj["group"].str(), Util::difficult, stars)));
        Util::saveSDK("战场结算", event);

        const Value stored = save()->readFromSql(countKey(stageObj["sceneID"]));
        const Value record = stored.isRecord() ? stored : Value::record();
        const Value best = entryOf(entryOf(record, Key(difficultyKey(-1))), Key(stageObj["group"].str()));
        for (const auto& [key, value] : o.entries()) {
            if (!value.isNumber() || std::isnan(value.toNumber())) continue;
            const Value held = best.opt(key);
            const bool isSmallerBetter =
                key.view() == "hpBl" || key.view() == "fightTime" || key.view() == "useItemNum";
            if (!held.isNumber()) {
                best.set(key, value);
            } else if (isSmallerBetter ? value.toNumber() < held.toNumber()
                                       : value.toNumber() > held.toNumber()) {
                best.set(key, value);
            }
        }
        save()->saveToSql(countKey(stageObj["sceneID"]), record);
    });
}

void ShowStageLogic::dieContinue(const MaybeText& warIDText) {
    const auto store = save();
    for (const Key key :
         {Key("isDie"), Key("fightStoryId"), Key("本场收服boss战斗已完成"), Key("fightMosterGroup")}) {
        store->saveObject(key, {});
    }
    const auto missions = MissionLogic::getInstance();
    const Value mercenary = missions->getCurrMission(std::string("佣兵"));
    if (mercenary.isRecord() && mercenary.opt("num").toInt() == 1) missions->addMission("佣兵:+1");

    const std::string war = warIDText ? *warIDText : stageObj.opt("warID").str();
    const auto switcher = ShowCurrScriptLogic::getInstance();
    if (war == kArena) {
        if (ColosseumHall::instance) ColosseumHall::instance->hasFallen = true;
        missions->addMission("竞技场领奖");
        ParseMosterLogic::getInstance()->jiesuan(false, 1);
        switcher->parse(std::string("竞技场ico"), {}, true, true);
    } else {
        // A hero whom a pit took is gone from the field; the switch would give him back his full health as it
        // lets go of him, so he is let go here, and wakes with the one point like any fallen hero.
        if (user && user->isDispose()) user = nullptr;
        switcher->setFightObj("user_hp", 1);
        heroEntry().set("hp", 1);
        ParseMosterLogic::saveFightInfo();
        // A later wake takes its mission afresh, so that its story is told once for each wake, and a start of
        // the game in the chapel after it has been heard out does not tell it again.
        const bool hadDeathStory = missions->getMissionType("死亡剧情") != MissionLogic::kNotTaken;
        if (hadDeathStory)
            missions->addMission("死亡剧情2", true);
        else
            missions->addMission("死亡剧情");
        switcher->parse({}, std::string("教堂ico"), true, true);
    }
    Death& state = death();
    Tween::cancel(state.blackoutFade);
    if (state.blackout) Util::disposeDisplay(std::exchange(state.blackout, nullptr));
}

void ShowStageLogic::dieOut() {}

void ShowStageLogic::userHpHandle(const Event& event) {
    const double change = event.data.isNumber() ? event.data.toNumber() : event.data.opt("num").toNumber();
    if (change < 0) maxHurtNum += -change;
    if (!user || user->maxHP <= 0) return;
    nearDeath(user->hp / user->maxHP);
}

void ShowStageLogic::userBatiHandle(const Event& event) {
    const auto actor = event.currentTarget.as<ZGameSprite>();
    if (!actor) return;
    const std::string key = actor == user ? "batiDisableNum" : actor->name + "_batiDisableNum";
    ShowCurrScriptLogic::getInstance()->setFightObj(key, actor->batiDisableNum());
}

void ShowStageLogic::userDieHandle(const Event& event) {
    const auto actor = event.currentTarget.as<ZGameSprite>();
    if (!fight::isFightUIType(uiType) || !actor || actor->name != "user") return;
    reportDeath();
    if (isNoDefaultDieLogic) return;

    const auto switcher = ShowCurrScriptLogic::getInstance();
    const Value stageInfo = switcher->currGameStageInfo;
    if (stageInfo.isRecord()) stageInfo.set("dieNum", stageInfo.opt("dieNum").toInt() + 1);
    countMissionDeath(1);

    if (MissionLogic::getInstance()->getMissionType("死亡") == MissionLogic::kNotTaken) {
        switcher->removeFightObj("user_hp");
        const Value hero = heroRecord();
        if (hero.isRecord()) hero.remove("hp");
        DieUI::getInstance()->show();
        return;
    }
    save()->saveObject("isDie", true);
    death().rim = rimBeside(*actor);
    if (isArena(stageObj) && ColosseumHall::instance) ColosseumHall::instance->userDie();
    setEveryoneHittable(false);
    static const Function later([] { offer(); });
    ZSetTimeout::setTimeout(later, kOfferDelayMs);
}

namespace fight {

/// Called by the fight logic at each fight stage's start and leave.
void watchStoryEnds(bool on) {
    Death& state = death();
    if (on == state.isWatchingStories) return;
    state.isWatchingStories = on;
    const auto stories = StoryLogic::getInstance();
    on ? stories->addEventListener(StoryLogic::EVENT_FIN_STATE_MODIFY, storiesEndedFun())
       : stories->removeEventListener(StoryLogic::EVENT_FIN_STATE_MODIFY, storiesEndedFun());
}

}  // namespace fight

}  // namespace quorin
