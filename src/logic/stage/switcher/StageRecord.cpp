/*
 * Looks after the record of the current stage, currGameStageInfo, and the data derived from it.
 * Health and power are kept under fightObj and followers under farr, so that formatFightData and
 * the load chain can carry them from one stage to the next. Changes are made in the shared record
 * in memory and reach storage through saveCurrGameStageInfo, which some methods leave to their
 * caller. The war list methods number, group and filter rows in place, and the last two methods
 * find scenes in the map table.
 */
#include <algorithm>
#include <vector>

#include "game/actor/ZGameSprite.h"
#include "game/combat/PowerLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/rules/Conditions.h"
#include "logic/session/GameInitLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"

namespace quorin {
namespace {

constexpr std::string_view kPlayerGroup = "-1";

Value mapTable() {
    return ZAssetManager::getInstance()->getLibObj("ditupeizhibiao.jobj");
}

/// The rows of a war list, in place, as the list they now are.
void keepOnly(const Value& warArr, std::vector<Value> kept) {
    warArr.as<List>()->assign(std::move(kept));
}

}  // namespace

void ShowCurrScriptLogic::setCurrGameStageInfo(const Value& stageInfo, bool isDisposeAll) {
    // Stored before it is checked, so the field may hold something that is no record; that is why
    // the methods below test isRecord or read with opt.
    currGameStageInfo = stageInfo;
    if (!stageInfo.isRecord()) return GameInitLogic::getInstance()->show();

    // Has to come before the ids are read, since they are looked up below as sceneID and warID.
    StageKinds::capitaliseIds(stageInfo);
    const MaybeText sceneID = stageInfo.opt("sceneID").maybeText();
    const MaybeText warID = stageInfo.opt("warID").maybeText();
    // A record without either id belongs to a new role.
    if (!sceneID && !warID) return GameInitLogic::getInstance()->show();
    parse(sceneID, warID, isDisposeAll);
}

void ShowCurrScriptLogic::saveCurrGameStageInfo() {
    RoleInfo::getInstance()->saveCurrStageInfo(RoleInfo::kSaveDelayMs, currGameStageInfo);
}

// Without a stage record the value is dropped. With isAutoSave false the change stays in memory
// until a later save, which lets a caller make several changes and save once.
void ShowCurrScriptLogic::setFightObj(std::string_view key, const Value& val, bool isAutoSave) {
    if (!currGameStageInfo.isRecord()) return;
    if (!currGameStageInfo.opt("fightObj").isRecord()) currGameStageInfo.set("fightObj", Value::record());

    const Value fightObj = currGameStageInfo["fightObj"];
    // An absent value removes the key instead of storing an empty entry.
    val.isAbsent() ? void(fightObj.remove(key)) : fightObj.set(key, val);
    if (isAutoSave) saveCurrGameStageInfo();
}

Value ShowCurrScriptLogic::getFightObj(std::string_view key) const {
    // A missing key, a missing fightObj and a stored null all come back as null, so callers have
    // one case to test.
    const Value value = currGameStageInfo.opt("fightObj").opt(key);
    return value.isUndefined() ? Value(nullptr) : value;
}

void ShowCurrScriptLogic::removeFightObj(std::string_view key) {
    // Nothing is saved here, unlike in setFightObj; the caller saves if the removal has to last.
    const Value fightObj = currGameStageInfo.opt("fightObj");
    if (fightObj.isRecord()) fightObj.remove(key);
}

void ShowCurrScriptLogic::saveFightObj(const Ref<ZGameSprite>& actor) {
    // A dead actor is not stored, so the values from when it last lived stay in the record.
    if (!actor || actor->isDie || actor->hp == 0) return;

    // The keys are built from the actor's name: for "user" they are "user_hp" and "user_power",
    // the two that formatFightData reads for the player.
    setFightObj(actor->name + "_hp", actor->hp);
    if (actor->pl) setFightObj(actor->name + "_power", actor->pl->powerBL);
}

void ShowCurrScriptLogic::userLevelup() {
    // Levelling up inside a fight stores nothing; elsewhere the user's new values are stored and
    // saved.
    const auto stage = ShowStageLogic::instance;
    if (!stage || StageKinds::isFight(stage->uiType)) return;

    saveFightObj(stage->user);
    saveCurrGameStageInfo();
}

// Fills in health and power carried over from earlier. The entry that ParseMosterLogic holds comes
// first; failing that, the player falls back to fightObj and a soul to its hp in RoleInfo. With an
// entry of 80 and a stored "user_hp" of 35 the player gets 80, and without the entry 35. Old
// bufferCatch data is dropped for everyone, and data that is neither the player's nor of group
// "-1" is otherwise left alone.
void ShowCurrScriptLogic::formatFightData(const Value& fightData) {
    fightData.remove("bufferCatch");
    const bool isPlayer = fightData.opt("roleId").isPresent();
    if (!isPlayer && fightData.opt("group") != kPlayerGroup) return;

    const auto fight = ParseMosterLogic::instance;
    // Gives an empty Value if there is no ParseMosterLogic or no id, which the isRecord tests
    // below treat as no entry.
    const auto entryOf = [&](const Value& id) {
        return fight && id.isPresent() ? fight->getFightInfoByID(id.str()) : Value();
    };
    Value entry;
    if (isPlayer) {
        entry = entryOf("user");
        if (!entry.isRecord()) {
            // Nothing stored gives 0, which the combat numbers take for full health.
            fightData.set("hp", getFightObj("user_hp").numberOr(0));
            fightData.set("powerBL", getFightObj("user_power").numberOr(0));
        }
    } else if (const Value soulId = fightData.opt("soulId"); soulId.isPresent()) {
        entry = entryOf(soulId);
        if (!entry.isRecord()) fightData.set("hp", RoleInfo::getInstance()->getSoul(soulId.str()).opt("hp"));
    } else if (fightData.opt("name").isPresent()) {
        entry = entryOf(fightData["name"]);
    }
    if (!entry.isRecord()) return;

    fightData.set("hp", entry.opt("hp"));
    fightData.set("bufferCatch", entry.opt("bufferCatch"));
    // Copied just if present, so an entry without it does not wipe the powerBL already there.
    if (entry.opt("powerBL").isPresent()) fightData.set("powerBL", entry["powerBL"]);
}

void ShowCurrScriptLogic::addWarFollower(const Value& fightData, const Ref<ZGameSprite>& zg) {
    if (!currGameStageInfo.isRecord()) return;
    if (zg && !zg->name.empty()) {
        // The sprite's name replaces the one in the data, because followers are told apart by
        // name, both in the duplicate check below and in the removefollower command.
        fightData.set("name", zg->name);
        const auto fighter = Ref<BasicPerson>(dynamic_cast<BasicPerson*>(zg.get()));
        if (fighter && fighter->soulId.empty()) fighter->soulId = zg->name;
    }
    if (!currGameStageInfo.opt("farr").isList()) currGameStageInfo.set("farr", Value::list());

    const Value farr = currGameStageInfo["farr"];
    const Value name = fightData.opt("name");
    for (const Value& follower : farr.items()) {
        // A second follower of the same name is logged and refused, with no event and no preload.
        if (follower.opt("name") == name) {
            Log::debug(fmt::format("重复加载随从:{}", name.str()), Log::TIP);
            return;
        }
    }
    farr.push(fightData);
    // Listeners hear of the follower after it is in farr. The two dispatches are guarded
    // separately, so a failure in the first does not keep the world's listeners from being told.
    guard("EVENT_ADD_FOLLOWER_Err:",
          [&] { dispatchEventWith(RoleInfo::EVENT_ADD_FOLLOWER, false, fightData); });
    if (ZWorld::instance) {
        guard("EVENT_ADD_FOLLOWER_Err:",
              [&] { ZWorld::instance->dispatchEventWith(RoleInfo::EVENT_ADD_FOLLOWER, false, fightData); });
    }
    if (zg) Preload::getInstance()->addPreload(zg->libObj());
}

void ShowCurrScriptLogic::removeWarFollower(const Value& fightData) {
    const Value farr = currGameStageInfo.opt("farr");
    if (!farr.isList()) return;

    const auto list = farr.as<List>();
    for (int index = list->size() - 1; index >= 0; --index) {
        // Compares identity, not content, so the caller must pass the record that farr itself
        // holds; an equal copy removes nothing. The list is not saved here.
        if (!list->at(index).same(fightData)) continue;
        list->removeAt(index);
        dispatchEventWith(RoleInfo::EVENT_REMOVE_FOLLOWER, false, fightData);
        return;
    }
}

void ShowCurrScriptLogic::formatWarArr(const Value& warArr, bool isCheckCon) {
    if (!warArr.isList()) return;

    // The counter rises after the row at which the name changes, so that row still takes the number of
    // the run before it. Saved fight-count records and designers' stage groups are keyed by these numbers.
    int counter = 0;
    MaybeText remembered;
    for (const Value& row : warArr.items()) {
        // For rows named A, A, B, B, C without groups the result is 0, 0, 0, 1, 1: the first B
        // still takes 0 and the first C still takes 1. A row that has a group keeps it, yet its
        // name still moves the counter.
        if (row.opt("group").isAbsent()) row.set("group", counter);
        const std::string name = row.opt("name").str();
        if (!remembered) {
            remembered = name;
        } else if (name != *remembered) {
            remembered = name;
            ++counter;
        }
    }

    // Brings rows of one group together, with groups in order of first appearance and rows in
    // their old order: groups 1, 0, 1 become 1, 1, 0. Each round takes out at least the front row,
    // so the loop ends.
    std::vector<Value> remaining = warArr.as<List>()->snapshot();
    std::vector<Value> ordered;
    while (!remaining.empty()) {
        const Value group = remaining.front().opt("group");
        std::vector<Value> rest;
        for (const Value& row : remaining) (row.opt("group") == group ? ordered : rest).push_back(row);
        remaining = std::move(rest);
    }
    keepOnly(warArr, ordered);
    if (isCheckCon) checkWarCon(warArr);
}

// Rows without a warid go, and so do rows whose con does not hold. Rows without a con stay, unless
// a row of the same war has a con that holds.
void ShowCurrScriptLogic::checkWarCon(const Value& warArr) {
    if (!warArr.isList()) return;

    std::vector<Value> rows = warArr.as<List>()->snapshot();
    std::vector<Value> winners;
    // Runs backwards so that erasing a row does not shift those still to be checked. The index
    // therefore also matches the row's place in warArr, which is unchanged until the end, and the
    // error text can name it.
    for (int index = static_cast<int>(rows.size()) - 1; index >= 0; --index) {
        const Value row = rows[index];
        try {
            if (row.opt("warid").isAbsent()) {
                rows.erase(rows.begin() + index);
            } else if (row.opt("con").isPresent()) {
                GameUtil::checkCon(row["con"]) ? winners.push_back(row)
                                               : void(rows.erase(rows.begin() + index));
            }
        } catch (const std::exception& error) {
            std::string listText;
            guardQuietly([&] { listText = json::stringify(warArr); });
            const std::string text =
                fmt::format("第{}个处理时候出了异常：{} arr:{}", index, error.what(), listText);
            Log::debug(text, Log::ERROR);
            Util::saveSDK("程序异常", Value::record({{"加载异常", text}}));
        }
    }
    // A designer row whose condition holds replaces the other rows of its war.
    for (const Value& winner : winners) {
        std::erase_if(
            rows, [&](const Value& row) { return !row.same(winner) && row.opt("warid") == winner["warid"]; });
    }
    keepOnly(warArr, rows);
}

Value ShowCurrScriptLogic::waridToSceneid(const MaybeText& warID) {
    if (!warID) return nullptr;
    const Value sceneID = mapTable().opt("waridToSceneid").opt(*warID);
    return sceneID.isAbsent() ? Value(nullptr) : sceneID;
}

Value ShowCurrScriptLogic::getSceneObjByWarID(const MaybeText& id) {
    if (!id) return nullptr;
    const Value table = mapTable();
    // The id is first tried as a key of the table itself. If "12" has no row but waridToSceneid
    // maps it to 3, the row under "3" is returned, and null if that is missing too.
    if (const Value row = table.opt(*id); row.isPresent()) return row;

    const Value sceneID = waridToSceneid(id);
    const Value row = sceneID.isPresent() ? table.opt(sceneID.str()) : Value();
    return row.isAbsent() ? Value(nullptr) : row;
}

}  // namespace quorin
