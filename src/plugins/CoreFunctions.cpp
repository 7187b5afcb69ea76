/*
 * Holds the functions of CoreGameLib that its bind methods publish by name: the choice of the
 * cycle boss, the revive movie, the turning of the stage and the debugging of a story. The boss
 * functions build on each other. getBossArr() lists the monsters whose soul is not owned,
 * cycleBoss() keeps the stored boss or draws a new one from that list, and cycleBossHead() turns
 * the result into a picture name. The stored boss lives in SaveLogic, and the candidates stay
 * cached in bossArrCatch.
 */
#include <string>

#include "game/actor/ZGameSprite.h"
#include "game/effect/MagicBall.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/boot/MainLogic.h"
#include "logic/mission/MissionLogic.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/story/StoryLogic.h"
#include "plugins/CoreGameLib.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kCandidatePrefix = "ev_";
constexpr Key kBossIDKey = "周期bossID";
constexpr Key kSoulTodayKey = "今天已出魂";
constexpr std::string_view kCycleMission = "周期boss";
constexpr std::string_view kWhiteMage = "白魔导士";

/// A soul group id of a monster row: its own `gid`, else the one its model gives.
MaybeText groupOf(const Value& row, bool isGidFirst = true) {
    const auto role = RoleInfo::getInstance();
    if (isGidFirst && row.opt("gid").isText() && !row["gid"].str().empty()) return row["gid"].str();
    return role->getGidFromModel(row.opt("model").str());
}

bool isOwned(const std::string& gid) {
    return RoleInfo::getInstance()->getSoul(gid).isRecord();
}

/// The stored boss, unless its monster is gone or its soul is owned.
std::string storedBoss() {
    // An empty result makes cycleBoss() draw a new boss, so every doubt about the stored one ends
    // that way, also a row that has no soul group.
    const Value stored = SaveLogic::getInstance()->getObject(kBossIDKey);
    if (!stored.isText() || stored.str().empty()) return {};
    const std::string id = stored.str();
    const Value row = RoleInfo::getInstance()->getMosterData(id);
    if (!row.isRecord()) return {};
    const MaybeText gid = groupOf(row);
    if (!gid || isOwned(*gid)) return {};
    return id;
}

void fillCandidates(const Value& sheet, std::string& errors) {
    for (const auto& [key, entry] : sheet.entries()) {
        if (!key.view().starts_with(kCandidatePrefix)) continue;
        try {
            // Only the first row under each matching key becomes a candidate. An entry that throws
            // adds to the error text and does not stop the others.
            CoreGameLib::bossArrCatch.push(entry[0]);
        } catch (const std::exception& error) {
            errors += std::string(error.what()) + ";";
        }
    }
}

}  // namespace

Value CoreGameLib::bossArrCatch = Value::list();

Value CoreGameLib::getBossArr() {
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath("guaiwuNPCbiao.jobj"));
    const Value sheet = table.opt("怪物表");
    std::string errors;
    if (!bossArrCatch.isList()) bossArrCatch = Value::list();
    // The candidates are gathered once and reused while the list is not empty. Ownership is tested
    // afresh at each call below, since a soul may have been won in between.
    if (bossArrCatch.size() == 0 && sheet.isRecord()) fillCandidates(sheet, errors);
    const Value result = Value::list();
    // Walking backwards gives the rows in the reverse of the cached order.
    for (int i = bossArrCatch.size() - 1; i >= 0; --i) {
        const Value row = bossArrCatch[i];
        const MaybeText gid = groupOf(row);
        if (gid && !isOwned(*gid)) result.push(row);
    }
    if (!errors.empty()) Util::showErrToStage(errors);
    return result;
}

Value CoreGameLib::cycleBoss() {
    std::string id = storedBoss();
    const auto store = SaveLogic::getInstance();
    const auto missions = MissionLogic::getInstance();
    // At this type the mission is added anew and the stored boss is set aside, even if its soul is
    // still to be won. The mark under kSoulTodayKey is cleared along with it.
    if (missions->getMissionType(kCycleMission) == -2) {
        missions->addMission(kCycleMission);
        id.clear();
        store->saveObject(kSoulTodayKey, nullptr);
    }
    if (id.empty()) {
        const Value candidates = getBossArr();
        if (candidates.size() > 0) {
            id = Util::randomizeArray(candidates)[0].opt("id").str();
            // Saving the draw lets later calls find the same boss through storedBoss() instead of
            // drawing again.
            store->saveObject(kBossIDKey, id);
        }
    }
    if (id.empty()) return nullptr;
    // An id of x7 is given as "id:x7". cycleBossHead() relies on the prefix being three characters
    // long.
    return "id:" + id;
}

Value CoreGameLib::cycleBossHead() {
    // Asking for the head can itself draw and store a boss.
    const Value boss = cycleBoss();
    if (!boss.isText()) return nullptr;
    const Value row = RoleInfo::getInstance()->getMosterData(boss.str().substr(3));
    if (!row.isRecord()) return nullptr;
    // Ownership is told by the model's group here, not by the row's own.
    if (const MaybeText gid = groupOf(row, /*isGidFirst=*/false); gid && isOwned(*gid)) return nullptr;
    return "头像_" + row.opt("model").str();
}

bool CoreGameLib::cycleBossCheck() {
    // This looks for candidates only. It neither draws a boss nor touches the mission.
    return getBossArr().size() > 0;
}

void CoreGameLib::reviveMovie() {
    const auto world = ZWorld::instance;
    if (!world) return;
    const auto mage = world->getChildByGameSpriteName(kWhiteMage).as<ZGameSprite>();
    if (!mage) return;
    const Value holder = Value(getInstance());
    // The story is held before the cast begins, so the callback finds a hold to remove even if it
    // comes at once. Both calls must use the same holder.
    StoryLogic::getInstance()->addHold(holder);
    magicBall::cast(mage, Function([holder] { StoryLogic::getInstance()->removeHold(holder); }),
                    "reviveMovieErr:");
}

bool CoreGameLib::checkIsStorying(const Value&) {
    // True while nothing is held, the reverse of Util::checkIsHold(). The argument is not used.
    return !Util::checkIsHold();
}

void CoreGameLib::turnStageAction() {
    const auto stages = ShowCurrScriptLogic::instance;
    if (!stages) return;
    // The flag is up only while the event is sent, so listeners can tell this turn from others.
    stages->isFlush = true;
    stages->dispatchEventWith(ShowCurrScriptLogic::EVENT_TURN_STAGE);
    stages->isFlush = false;
}

void CoreGameLib::debugStoryCurrScript(const Value& warID, const Value& debugStoryID, const Value& storyArr) {
    // Without a story list, the debug story set earlier stays as it is.
    if (storyArr.isPresent()) {
        const auto shown = ShowMissionLogic::getInstance();
        shown->debugStoryArr = storyArr;
        shown->debugStoryID = debugStoryID.isPresent() ? debugStoryID.str() : std::string();
    }
    MainLogic::updateGlobalJson();
    const auto assets = ZAssetManager::getInstance();
    // The three tables can arrive in any order. Each callback shares this record, and the one that
    // brings it to three entries does the rest.
    const auto tables = std::make_shared<Value>(Value::record());
    const auto arrived = [tables, warID](std::string_view name) {
        return Function([tables, warID, name = std::string(name)](const Value& lib) {
            tables->set(Key(name), lib);
            if (tables->size() < 3) return;
            // The skill table is waited for but not read here, so the script is parsed only after
            // it has arrived too.
            const auto missions = MissionLogic::getInstance();
            missions->renwu = (*tables)["renwubiao.jobj"].opt("任务表");
            missions->funState = (*tables)["renwubiao.jobj"].opt("任务功能状态表");
            RoleInfo::getInstance()->followerInfo = (*tables)["suicongbiao.jobj"].opt("Sheet1");
            const auto stages = ShowCurrScriptLogic::getInstance();
            // The debug flag has to be set before parse() runs.
            stages->isDebug = true;
            stages->parse(MaybeText(), warID.isPresent() ? MaybeText(warID.str()) : MaybeText(), false);
        });
    };
    assets->addLoad("jinengbiao.jobj", Util::vmDir, arrived("jinengbiao.jobj"));
    assets->addLoad("renwubiao.jobj", Util::vmDir, arrived("renwubiao.jobj"));
    assets->addLoad("suicongbiao.jobj", Util::vmDir, arrived("suicongbiao.jobj"),
                    Value::record({{"warID", warID}}));
    // Loading starts once all three requests are queued.
    assets->loadStart();
}

void CoreGameLib::checkExcelObj(const Value&, const Value&, const Value&) {
    // This is the fallback that bindOwnFunctions() publishes when the table has no checkExcelObj
    // of its own.
    trace("excel解析完毕");
}

}  // namespace quorin
