/*
 * Builds the script with which a client starts a scene, from the map table and the tables of its
 * towns and wars. An action is first reduced to a `Target`; `build` then finds the scene's row and
 * branches on the row, not on the action, into a town or a fight. Each table load continues in a
 * callback, which carries the request's continuation along until the script is sent or the request
 * is refused. Towns also leave a record in the store, from which "main" reopens the last one.
 */
#include "game/connserver/vmserver/GetCurrScript.h"

#include "game/connserver/vmserver/FightRewards.h"
#include "game/connserver/vmserver/Handlers.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"

namespace quorin::vmserver {
namespace {

constexpr std::string_view kMapTable = "ditupeizhibiao.jobj";
// Stands in for a scene that is blank or not in the map table.
constexpr std::string_view kFallbackScene = "city";
/// {method, pStage} of the town that was built last.
constexpr Key kDefaultScript = "defaultScript";

struct Target {
    std::string scene;
    Value pStage;
    /// Blank for the scene's own war.
    std::string warId{};
};

// `missionID` is passed on only if the request has one, so a client can tell that there was none.
Value newScript(const Value& stage, const Value& request) {
    const Value script = Value::record({{"stage", stage}});
    if (request["missionID"].isPresent()) script.set("missionID", request["missionID"]);
    return script;
}

/// The NPCs that stand in a scene unconditionally. A table with a sheet marks them with `acon` 0; in the
/// installed one, which lists the scenes directly, they are those without a condition `con`.
Value townNpcs(const Value& table, std::string_view scene) {
    const Value sheet = table.opt("Sheet1");
    const Value npcs = Value::list();
    for (const Value& entry : role::lookUp(sheet ? sheet : table, scene).items()) {
        // A row may be wrapped in a list, in which case its first element counts.
        const Value row = entry.isList() ? entry[0] : entry;
        if (!row.isRecord()) continue;
        if (sheet ? row["acon"].str() == "0" : row["con"].str().empty()) npcs.push(row);
    }
    return npcs;
}

void buildTown(const Value& row, const Target& target, const Continuation& cs) {
    const auto store = SaveLogic::getInstance();
    // An existing record is updated in place of being rebuilt, so its other fields survive.
    Value last = store->getObject(kDefaultScript);
    if (!last.isRecord()) last = Value::record();
    last.set("method", target.scene);
    last.set("pStage", target.pStage);
    store->saveObject(kDefaultScript, last);

    // Another build may write to the table's row while this one waits.
    const Value script = newScript(row.shallowCopy(), cs.o);
    loadTable("chengzhenNPC.jobj", [script, scene = target.scene, cs](const Value& table) {
        script.set("npc", townNpcs(table, scene));
        // Nothing is read from the monster table here; the script just waits until its load has
        // called back.
        loadTable(kMonsterTable, [script, cs] { VMServer::sendToClient(script, cs); });
    });
}

// The fields of the chosen war are laid over those of the stage, and win where both have one. The
// search runs from the end, so of two wars with the same `warid` the later one counts. No match
// refuses the request.
void chooseWar(const Value& stage, const Value& wars, const Continuation& cs) {
    stage.set("arr", wars);
    for (const Value& war : lastFirst(wars)) {
        if (war["warid"] != stage["warid"]) continue;

        for (const auto& [key, value] : war.entries()) stage.set(key, value);
        return GetFightJsonLogic::start(newScript(stage, cs.o), cs);
    }
    VMServer::refuse(cs);
}

void buildFight(const Value& row, const Target& target, const Continuation& cs) {
    row.set("uiType", kFightUIType);
    // The war's fields and list are written into the stage, so it must be a copy; otherwise the
    // map table's row would keep them for the next visit.
    const Value stage = row.deepCopy();
    if (!text::trimmedView(target.warId).empty()) stage.set("warid", target.warId);

    ZAssetManager::load(fmt::format("stage_{}.jobj", stage["id"]), Util::vmDir + "/zhanchangbiao",
                        [stage, cs](const Value& wars) {
                            if (wars) ZAssetManager::getInstance()->disposeLib(wars);
                            chooseWar(stage, wars, cs);
                        });
}

// `target` is taken by value because an unknown scene is replaced here. If the fallback has no
// usable row either, the request is refused.
void build(const Value& maps, Target target, const Continuation& cs) {
    if (target.scene.empty() || !maps.opt(target.scene)) target.scene = kFallbackScene;
    const Value entry = maps.opt(target.scene);
    const Value row = entry.isList() ? entry[0] : entry;
    if (!row.isRecord()) return VMServer::refuse(cs);

    // The row's own `warid` decides. A war named in the target only replaces that one, and is
    // ignored for a scene without any.
    const bool isFight = !row["warid"].str().empty();
    row.set("isFight", isFight);
    row.set("pStage", target.pStage);
    isFight ? buildFight(row, target, cs) : buildTown(row, target, cs);
}

// Uses the map table at once if it is already loaded, so `next` may run before this returns.
void withMaps(const Function& next) {
    if (const Value maps = ZAssetManager::getInstance()->getLibObj(kMapTable)) {
        next(maps);
    } else {
        loadTable(kMapTable, next);
    }
}

void buildScene(const Target& target, const Continuation& cs) {
    withMaps([target, cs](const Value& maps) { build(maps, target, cs); });
}

void buildStartingScene(const Value& start, const Continuation& cs) {
    withMaps([start, cs](const Value& maps) {
        const std::string warId = start.opt("warID").str();
        std::string scene = start.opt("sceneID").str();
        // Without a `sceneID` the scene is looked up by the war, and if that finds nothing, the
        // war's id itself is tried as the scene's name. `build` still falls back if no such scene
        // exists.
        if (scene.empty()) scene = maps.opt("waridToSceneid").opt(warId).textOr(warId);
        build(maps, {scene, "", warId}, cs);
    });
}

void reopenTown(const Continuation& cs) {
    // Only `buildTown` writes this record, so a fight in between does not change which town
    // reopens.
    if (const Value last = SaveLogic::getInstance()->getObject(kDefaultScript))
        return buildScene({last["method"].str(), last["pStage"]}, cs);

    loadTable("youxichushihua.jobj", [cs](const Value& table) {
        const std::string job = Util::getJobName(std::to_string(RoleInfo::getInstance()->job()));
        buildStartingScene(role::firstRow(table.opt("Sheet1"), job), cs);
    });
}

void endFight(const Continuation& cs) {
    Value fight;
    // `fight` stays null if the text cannot be parsed, and the check below then refuses the
    // request before anything is settled.
    guardQuietly([&] { fight = json::parse(cs.o["method"].str()); });
    if (!fight.isRecord()) return VMServer::refuse(cs);

    FightFin::settle(fight);
    buildScene({"map", ""}, cs);
}

}  // namespace

void GetCurrScript::parse(const Continuation& cs) {
    const Value action = cs.o["action"];
    if (action == "main") return reopenTown(cs);
    if (action == "fightFin") return endFight(cs);

    // For "fight" the same `cs` serves twice, as the parent stage and as the war. For other
    // actions the war stays blank, and the scene's own is used.
    buildScene({cs.o["method"].str(), cs.o["cs"], action == "fight" ? cs.o["cs"].str() : ""}, cs);
}

}  // namespace quorin::vmserver
