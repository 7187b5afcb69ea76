/*
 * Finds the world-map row toward which a mission leads, and gives the debug console its mission
 * commands. A stage id or battlefield id is turned into a map row, and the row's `out` exits are
 * followed until one leads to the scene asked for. For the main mission, the starting stage comes
 * from its row, from its unfinished children or from the map of its NPC. The commands act on the
 * same live mission state as the game, through the taking, removing and finishing methods of the
 * class, so they cause the same saves and events.
 */
#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "logic/mission/MissionLogic.h"
#include "logic/mission/MissionRows.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"

// Where missions lead on the world map, and the mission console commands.

namespace quorin {
namespace {

using namespace missionrows;

constexpr std::string_view kMapTable = "ditupeizhibiao.jobj";
constexpr std::string_view kNpcTable = "chengzhenNPC.jobj";

Value tableRow(std::string_view table, const std::string& id) {
    return field(ZAssetManager::getInstance()->getLibObj(table), id);
}

/// The map row of a stage id, or of the scene of that battlefield id.
Value stageRow(std::string_view stageID) {
    const std::string id(stageID);
    if (const Value row = tableRow(kMapTable, id); row.isPresent()) return row;
    // Tried only when the id has no map row of its own, so an id that is both a stage and a
    // battlefield counts as the stage.
    const Value scene = ShowCurrScriptLogic::waridToSceneid(MaybeText(id));
    return scene.isPresent() ? tableRow(kMapTable, scene.str()) : Value();
}

// Compares rows and not ids, so a battlefield id and a scene id that resolve to one row count as
// the same stop. With no list yet, nothing counts as visited.
bool isVisited(const Value& arr, const Value& row) {
    return arr.isList() && arr.as<List>()->contains(row);
}

// The first step of a walk brings no list and starts one here; later steps add to the one they
// were given.
Value visit(const Value& arr, const Value& row) {
    const Value visited = arr.isList() ? arr : Value::list();
    visited.push(row);
    return visited;
}

// The `name` parameter is the client that gets the answer, while the "name" inside the message is
// that of the sending side.
void reply(std::string_view text, const MaybeText& name, bool isJson = false) {
    const auto udp = DebugUDP::getInstance()->udp;
    const Value message = Value::record({{"type", "showLog"}, {"name", udp->name()}, {"value", text}});
    if (isJson) message.set("isJson", true);
    udp->sendToClientByName(message, name);
}

}  // namespace

// Gives null without a mission, and also while the item or kill targets of its row are still open.
// A row passed as `mo` takes the place of the main mission.
Value MissionLogic::getMainMissionSceneObj(std::string_view sceneid, const Value& mo) {
    const Value row = mo.isPresent() ? mo : getMainMission();
    if (row.isAbsent() || !checkAutoFinLogic(row)) return nullptr;
    std::string stage = row.opt("stageId").str();
    std::string npc = row.opt("npcId").str();
    const std::string id = row["id"].str();
    // Each unfinished child overwrites what was found before, so the last one listed wins,
    // separately for stage and NPC. With "1,2,3" and child 2 finished, child 3 decides; if it has
    // no `stageId`, the stage of child 1 stays.
    for (const Item& item : items(row.opt("autoFin"))) {
        if (item.key != "完成子任务") continue;
        for (const std::string& child : text::split(item.value, ",")) {
            if (getIsFin(id, child)) continue;
            const Value found = getMissionDataById(id, child);
            if (found.isAbsent()) {
                Log::debug(fmt::format("没有找到任务ID为:{} 并且子ID为:{}的数据", id, child), Log::ERROR);
                continue;
            }
            if (found.opt("stageId").isPresent()) stage = found["stageId"].str();
            if (found.opt("npcId").isPresent()) npc = found["npcId"].str();
        }
    }
    // The NPC counts only when neither the row nor an open child named a stage.
    if (stage.empty() && !npc.empty()) stage = getNPCObject(npc).opt("map").str();
    return stage.empty() ? Value(nullptr) : checkSceneID(sceneid, stage);
}

// The result is the last stop before the scene, not the scene itself. If A exits to B and B exits
// to "map", asking for "map" from A visits A, moves on to B and returns B. An exit that resolves
// to no row makes the whole answer null.
Value MissionLogic::checkSceneID(std::string_view sceneid, std::string_view stageID, const Value& arr) {
    const Value row = stageRow(stageID);
    if (row.isPresent()) {
        // Ends a circle of exits: A to B and back to A returns A instead of recursing forever.
        if (isVisited(arr, row)) return row;
        const Value out = row.opt("out");
        if (out.isPresent() && out.str() != sceneid) return checkSceneID(sceneid, out.str(), visit(arr, row));
    }
    if (row.isAbsent() || row.opt("name").isAbsent())
        Log::debug(fmt::format("没有找到场景{} 或者场景没有名字无法显示，或者场景没有到大地图{}的连接",
                               stageID, sceneid),
                   Log::ERROR);
    return row.isPresent() ? row : Value(nullptr);
}

Value MissionLogic::getStageObjById(std::string_view stageID, const MaybeText& sceneid, const Value& arr) {
    const Value row = stageRow(stageID);
    if (row.isAbsent()) return nullptr;
    // Without a scene there is no walk, and the stage's own row is the answer.
    if (!sceneid || isVisited(arr, row)) return row;
    const Value out = row.opt("out");
    if (out.isPresent() && out.str() != *sceneid) {
        // Unlike `checkSceneID`, an exit that leads to no row does not lose the result: the last
        // row that was found is kept.
        const Value followed = getStageObjById(out.str(), sceneid, visit(arr, row));
        return followed.isPresent() ? followed : row;
    }
    return row;
}

Value MissionLogic::getNPCObject(std::string_view npcId) {
    const std::string id(npcId);
    const Value table = ZAssetManager::getInstance()->getLibObj(kNpcTable);
    const Value stages = field(field(table, "npcIdToStageId"), id);
    // An NPC may be listed under several stages; the first one is used.
    const Value stage = stages.isList() ? stages[0] : stages;
    const Value row = stage.isPresent() ? field(field(table, stage.str()), id) : Value();
    if (!row.isRecord()) {
        Log::debug(fmt::format("没有找到npcId为{}的NPC", id), Log::ERROR);
        return nullptr;
    }
    // An NPC whose `hcon` holds or whose `con` fails is reported in the log only; the caller still
    // gets its row.
    if (GameUtil::checkCon(row.opt("hcon"), {}, false) || !GameUtil::checkCon(row.opt("con")))
        Log::debug(fmt::format("NPC:{} 未满足当前的显示条件", id), Log::ERROR);
    return row;
}

// ---- Console commands ----

void MissionLogic::addCommands() {
    using Reply = std::function<void(std::string_view, const MaybeText&)>;
    const auto add = [](Key name, std::string_view desc, Reply fun) {
        DebugUDP::addCommend(name, Function(std::move(fun)), desc);
    };
    add("showmissions", "显示当前任务", [this](std::string_view, const MaybeText& name) {
        const Value copy = Value::record();
        const Value states = getCurrMission();
        for (const std::string& id : recordKeys(states)) {
            // A copy, because the table rows are added under "data" below and would otherwise end
            // up in the live mission state.
            const Value record = field(states, id).shallowCopy();
            if (record.isRecord()) record.set("data", missionRows(id));
            copy.put(Value(id), record);
        }
        reply(json::stringify(copy), name, true);
    });
    add("addmission", "添加任务", [this](std::string_view text, const MaybeText& name) {
        addMission(text);
        reply("添加完成", name);
    });
    add("removemission", "移除任务", [this](std::string_view text, const MaybeText& name) {
        removeMission(text);
        reply("移除完成", name);
    });
    add("setmission", "修改任务状态", [this](std::string_view text, const MaybeText& name) {
        // "12_3 1" gives mission "12", child "3" and result 1, so that child is marked won; "12
        // -1" marks the whole mission failed. A missing result reads as 0.
        const std::vector<std::string> parts = text::split(text, " ");
        const std::string& target = parts[0];
        const std::string id = text::before(target, "_");
        const MaybeText child = target.find('_') == std::string::npos
                                    ? MaybeText()
                                    : MaybeText(text::before(text::after(target, "_"), "_"));
        const int result = parts.size() > 1 ? Value(parts[1]).toInt() : 0;
        // Result 0 means running, which is no finish to mark, so a whole mission is removed and
        // taken again from the start.
        if (!child && result == 0) {
            removeMission(id);
            addMission(id);
            return;
        }
        setMissionFin(id, child, result);
        reply("设置完成", name);
    });
    add("clearmission", "清除任务", [this](std::string_view, const MaybeText&) { clearAll(); });
    add("checkcon", "任务检测逻辑调试", [](std::string_view text, const MaybeText& name) {
        reply(fmt::format("返回:{}", GameUtil::checkCon(Value(text)) ? "true" : "false"), name);
    });
    add("addreward", "添加奖励", [this](std::string_view text, const MaybeText&) { addMissionReward(text); });
    add("missionfin", "设置任务完成",
        [this](std::string_view text, const MaybeText&) { setMissionFinById(text, true); });
}

void MissionLogic::clearAll() {
    // Only the mission part of this store is dropped, and it is written back only if there was
    // one.
    if (achievement_.isRecord() && achievement_.has("mission")) {
        achievement_.remove("mission");
        saveAchievement();
    }
    const auto script = ShowCurrScriptLogic::getInstance();
    if (script->currGameStageInfo.isRecord()) script->currGameStageInfo.remove("missionObj");
    RoleInfo::getInstance()->clearMission();
    SaveLogic::getInstance()->saveObject("defaultScript", nullptr);
    // Sent after the mission states are cleared, so that listeners which read them again see the
    // empty registry.
    dispatchEventWith(EVENT_MISSION_MODIFY);
    const auto stage = ShowStageLogic::getInstance();
    stage->clearStageInfo();
    stage->deleteCurrStatus();
}

}  // namespace quorin
