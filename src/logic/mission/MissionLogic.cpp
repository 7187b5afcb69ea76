/*
 * Keeps the state of missions: takes and removes them, answers how far each has come and picks the
 * main mission to track. The table is loaded once, and the state lives in a "missionObj" map on
 * the role's tag object, which `getCurrMission` hands out after sweeping ended periodic missions.
 * `addMission` changes that map, then saves, sends the events and looks for missions that can now
 * start by themselves, which may lead back into `addMission`. Missions of one group exclude each
 * other, so an earlier one in the chain reads as won although its record is gone.
 */
#include "logic/mission/MissionLogic.h"

#include "game/role/RoleInfo.h"
#include "logic/mission/MissionRows.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/fight/FightSteps.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

// Taking, removing and asking about missions.

namespace quorin {
namespace {

using C = MissionLogic;
using namespace missionrows;

// The braces after a method give the defaults of its optional parameters for callers that go by
// name; keep them equal to those in the header.
const auto kClass = defineClass<C, EventDispatcher>("logic.MissionLogic")
                        .constant("EVENT_MISSION_MODIFY", C::EVENT_MISSION_MODIFY)
                        .constant("EVENT_ADD_MISSION", C::EVENT_ADD_MISSION)
                        .constant("EVENT_REMOVE_MISSION", C::EVENT_REMOVE_MISSION)
                        .constant("EVENT_MISSION_FIN", C::EVENT_MISSION_FIN)
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .field("renwu", &C::renwu)
                        .field("funState", &C::funState)
                        .method("addMission", &C::addMission, {{}, false, 0})
                        .method("removeMission", &C::removeMission)
                        .method("getMissionType", &C::getMissionType, {{}, {}})
                        .method("getCurrMission", &C::getCurrMission, {{}})
                        .method("getMissionNum", &C::getMissionNum)
                        .method("getMainMission", &C::getMainMission)
                        .method("addMissionReward", &C::addMissionReward)
                        .method("checkIsFin", &C::checkIsFin, {{}, {}})
                        .method("setMissionFinById", &C::setMissionFinById, {{}, false});

constexpr std::string_view kTableFile = "renwubiao.jobj";
constexpr Key kMainMissionStore = "mainMission";
constexpr Key kAchievementStore = "achievement";
constexpr std::string_view kBossMission = "周期boss";

/// How the value after "id:" changes a record.
struct ValueForm {
    // `number` belongs to the first three kinds and holds no sign for Raise and Lower; `text`
    // belongs to Text.
    enum Kind { Raise, Lower, Set, Text } kind;
    double number = 0;
    std::string text;
};

/// "+3", "-2", "7" and "" are counter changes; anything else that is no number is kept as text.
ValueForm readValueForm(std::string_view raw) {
    const std::string value = text::trim(raw);
    // A leading sign makes the value relative: "-2" is Lower with 2, so a counter cannot be set to
    // a negative number this way. "+abc" stays text, sign included.
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
        const double n = Value(std::string_view(value).substr(1)).toNumber();
        if (!isNaN(n)) return {value[0] == '+' ? ValueForm::Raise : ValueForm::Lower, n, {}};
        return {ValueForm::Text, 0, value};
    }
    const double n = Value(value).toNumber();
    if (isNaN(n)) return {ValueForm::Text, 0, value};
    return {ValueForm::Set, n, {}};
}

// A listener that throws is logged here, so the caller's remaining steps still run.
void dispatchGuarded(EventDispatcher& target, Key type, const Value& data, std::string_view errorTag) {
    try {
        target.dispatchEventWith(type, false, data);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("{}{}", errorTag, error.what()), Log::ERROR);
    }
}

}  // namespace

Ref<MissionLogic> MissionLogic::instance;

Ref<MissionLogic> MissionLogic::getInstance() {
    return Util::managedInstance(instance);
}

void MissionLogic::dispose() {
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

void MissionLogic::construct() {
    // Lets code that holds only the shared plugin object grant rewards, under the name
    // "addReward".
    Util::pluginObj.set("addReward", bind(&MissionLogic::addMissionReward));
    addCommands();
    achievement_ = SaveLogic::getInstance()->getObject(kAchievementStore);
}

// ---- Loading the table ----

void MissionLogic::initAutoStartMission(const Function& fun) {
    // The login's mission step: the registry may stand from before the role's records were fetched, so its
    // kill counters are read again from the role's own, or a relaunch would count every kill target from 0.
    achievement_ = SaveLogic::getInstance()->getObject(kAchievementStore);
    // The first call gets past this test and requests the table; `loadTableRet` then calls this
    // method again, and that pass collects the rows. Later calls end here and just run `fun`.
    if (autoStartMission.isPresent()) {
        if (fun) fun();
        return;
    }
    if (!isTableLoaded_) {
        const auto assets = ZAssetManager::getInstance();
        assets->addLoad(kTableFile, Util::vmDir, bind(&MissionLogic::loadTableRet), fun);
        assets->loadStart();
        return;
    }
    autoStartMission = Value::list();
    for (const Value& rows : recordValues(renwu)) {
        if (!rows.isList()) continue;
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            if (row.opt("autoAction").isPresent() && row.opt("childId").isAbsent())
                autoStartMission.push(row);
        }
    }
    if (fun) fun();
}

void MissionLogic::loadTableRet(const Value& libObj, const Function& fun) {
    // Must be set before the call below, which would otherwise request the table again instead of
    // collecting from it.
    isTableLoaded_ = true;
    renwu = libObj.opt("任务表");
    if (!renwu.isRecord()) renwu = Value::record();
    funState = libObj.opt("任务功能状态表");
    try {
        initAutoStartMission(fun);
    } catch (const std::exception&) {
        // The login goes on without the missions that start by themselves.
    }
}

// Callers loop over `size()` without a test, so an id that has no rows, such as a plain counter,
// simply makes their loops run zero times.
Value MissionLogic::missionRows(std::string_view id) const {
    const Value rows = field(renwu, std::string(id));
    return rows.isList() ? rows : Value();
}

// ---- Taking and removing ----

void MissionLogic::addMission(std::string_view rawId, bool isInit, double) {
    // A story row or a script that names no mission takes none.
    if (rawId.empty()) return;
    try {
        std::string id(rawId);
        std::optional<ValueForm> form;
        // "12:+3" splits into mission "12" and the change "+3". A colon in first place does not
        // split, as no id would be left.
        if (const auto colon = rawId.find(':'); colon != std::string_view::npos && colon > 0) {
            id = std::string(rawId.substr(0, colon));
            form = readValueForm(rawId.substr(colon + 1));
        }
        nearAddMissionId_ = id;

        const Value states = getCurrMission();
        const Value rows = missionRows(id);
        Value group;
        double timeout = kNaN;
        const auto role = RoleInfo::getInstance();
        // Runs on every call, also for a counter change. As it goes from the last row to the
        // first, the topmost row that names a group decides the group.
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            if (const Value follower = row.opt("follower"); follower.isPresent())
                role->addFollower(follower.str());
            if (row.opt("missionGroup").isPresent()) group = row["missionGroup"];
            for (const Item& item : items(row.opt("autoFin"))) {
                if (item.key == "怪物") registerKillTarget(killKey(row, i), item.value);
                if (item.key == "cycleH") timeout = Util::getTimeout(item.value, kHoursInDay);
            }
        }

        bool changed = false;
        Value record = states.get(Value(id));
        if (record.isAbsent() || isInit) {
            // The group has to go before the new record is stored; afterwards the search would
            // find this mission as well and remove it.
            if (group.isPresent()) removeMissionGroup(group.str());
            // Restarting drops this mission's own kill targets with it: give them back.
            if (isInit && group.isPresent()) registerKillTargets(rows);
            record = Value::record();
            states.put(Value(id), record);
            changed = true;
        }
        if (!isNaN(timeout)) record.set("autoFinTimeout", timeout);

        if (form) {
            if (form->kind == ValueForm::Text) {
                record.set("mstr", form->text);
            } else {
                // A missing counter starts at 0. From 5, "+3" gives 8, "-2" gives 3 and "7" gives
                // 7.
                const double num = record.opt("num").numberOr(0);
                const double next = form->kind == ValueForm::Raise   ? num + form->number
                                    : form->kind == ValueForm::Lower ? num - form->number
                                                                     : form->number;
                record.set("num", next);
            }
            changed = true;
        }
        // Taking a mission again by its plain id, without `isInit`, changes nothing and so is
        // neither saved nor announced.
        if (changed) announceAdded(id, record, rows, !form);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("addMissionErr3:{}", error.what()), Log::ERROR);
    }
}

void MissionLogic::announceAdded(const std::string& id, const Value& record, const Value& rows,
                                 bool isPlain) {
    // Saved before the events go out, so the change is already stored when listeners act on it.
    RoleInfo::getInstance()->saveMission();
    const bool hasNum = record.has("num");
    if (hasNum && id == kBossMission)
        Util::saveSDK("随机boss次数",
                      Value::record({{"胜利次数", fmt::format("num:{}", record["num"].toText())}}));
    const Value info = Value::record({{"id", id}});
    if (hasNum) info.set("num", record["num"]);
    Util::saveSDK("添加任务", info);
    if (fight::isFightUIType(Util::uiType) && ParseMosterLogic::instance)
        ParseMosterLogic::instance->saveCurrStatus();
    dispatchGuarded(*this, EVENT_MISSION_MODIFY, {}, "addMissionErr1:");
    // A counter or text change, such as "12:+3", sends only the modify event; the mission does not
    // count as begun.
    if (isPlain) {
        dispatchGuarded(*this, EVENT_ADD_MISSION, rows.isList() ? rows : Value(), "addMissionErr2:");
        Util::saveSDK("onMissionBegin", Value::record({{"id", id}}));
    }
    // The new state may fulfil the start condition of other missions. Each one taken comes back
    // through this method.
    addAutoMission();
}

void MissionLogic::removeMission(std::string_view id) {
    Util::saveSDK("onMissionCompleted", Value::record({{"id", id}}));
    const Value states = getCurrMission();
    const Value rows = missionRows(id);
    // The key must be built from the same row and position as in `addMission`, or the target
    // registered there stays behind. This also runs for a mission that is not current; the events
    // below do not.
    for (int i = 0; i < rows.size(); ++i) dropKillTarget(killKey(rows[i], i));
    if (states.isAbsent() || !states.get(Value(id)).isPresent()) return;

    states.as<Record>()->remove(Key(id));
    RoleInfo::getInstance()->saveMission();
    // A listener's failure does not undo the removal, nor keep the stage from hearing of it.
    guardQuietly([&] { dispatchEventWith(EVENT_MISSION_MODIFY); });
    guardQuietly([&] { dispatchEventWith(EVENT_REMOVE_MISSION, false, rows.isList() ? rows : Value()); });
}

void MissionLogic::removeMissionGroup(std::string_view group) {
    const Value states = getCurrMission();
    if (!states.isRecord()) return;
    for (const std::string& id : recordKeys(states)) {
        // Removing a mission sends events, and their listeners may have removed others since the
        // keys were listed.
        if (!states.get(Value(id)).isPresent()) continue;
        const Value rows = missionRows(id);
        for (const Value& row : listItems(rows)) {
            if (row.opt("missionGroup").isPresent() && row["missionGroup"].str() == group) {
                removeMission(id);
                break;
            }
        }
    }
}

void MissionLogic::addAutoMission(const Value& parseObj) {
    if (!autoStartMission.isList()) return;
    // Works on a snapshot, because taking a mission below can run this method again before the
    // loop ends.
    const auto entries = autoStartMission.as<List>()->snapshot();
    // The list was filled from each mission's last row to its first, so going backwards tries the
    // rows of one mission in table order, with the missions themselves from last to first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::string id = (*it)["id"].str();
        // Asked afresh for each row, so a mission taken by an earlier row or a nested pass is
        // skipped, as is one that its group already reads as won.
        if (getMissionType(id) != kNotTaken) continue;
        if (!GameUtil::checkCon(it->opt("autoAction"), {}, true, {}, parseObj)) continue;
        addMission(id);
    }
}

// ---- Questions ----

Value MissionLogic::getCurrMission(const MaybeText& missionID) {
    const Value tag = RoleInfo::getInstance()->getTagObject();
    if (!tag.isRecord()) return nullptr;
    // Created on first use, so callers can put records straight into the map they get.
    if (!tag.opt("missionObj").isRecord()) tag.set("missionObj", Value::record());
    // Has to come before the map is read, so that a mission whose time is up is not reported as
    // current.
    sweepTimeouts();
    const Value states = tag["missionObj"];
    if (!missionID) return states;
    const Value record = states.get(Value(*missionID));
    return record.isPresent() ? record : Value(nullptr);
}

int MissionLogic::getMissionType(std::string_view missID, std::string_view childId) {
    const Value record = getCurrMission(MaybeText(std::string(missID)));
    // A record without a result means running. Without a record the group decides, and `childId`
    // plays no part.
    if (record.isPresent()) {
        const Value fin = getFinObj(missID, childId);
        return fin.isPresent() ? fin["type"].toInt() : kRunning;
    }
    return groupState(missID);
}

int MissionLogic::groupState(std::string_view missID) {
    const Value head = getMissionDataById(missID);
    if (head.isAbsent() || head.opt("missionGroup").isAbsent() || head.opt("num").isAbsent())
        return kNotTaken;
    const Value states = getCurrMission();
    if (!states.isRecord()) return kNotTaken;
    const std::string group = head["missionGroup"].str();
    for (const std::string& id : recordKeys(states)) {
        const Value other = getMissionDataById(id);
        if (other.isAbsent() || other.opt("missionGroup").str() != group) continue;
        // Compares the order numbers of the table. With mission 2 of a chain current, mission 1
        // reads as won since 2 > 1, while mission 3 reads as not taken.
        return other.opt("num").toNumber() > head["num"].toNumber() ? kWon : kNotTaken;
    }
    return kNotTaken;
}

bool MissionLogic::getIsFin(std::string_view missID, std::string_view childId) {
    return getFinObj(missID, childId).isPresent();
}

bool MissionLogic::getIsFinMO(const Value& mo) {
    return getIsFin(mo["id"].str(), getMOChildID(mo));
}

Value MissionLogic::getFinObj(std::string_view missID, std::string_view childId) {
    const Value record = getCurrMission(MaybeText(std::string(missID)));
    if (record.isAbsent()) return nullptr;
    // The whole mission keeps its result under "type" and "finTime"; a child has its own field,
    // with the time under the same name plus "_time".
    if (childId.empty()) {
        if (record.opt("type").isAbsent()) return nullptr;
        return Value::record({{"type", record["type"]}, {"time", record.opt("finTime")}});
    }
    const std::string field = finField(childId);
    const Value type = record.get(Value(field));
    if (type.isAbsent()) return nullptr;
    return Value::record({{"type", type}, {"time", record.get(Value(field + "_time"))}});
}

Value MissionLogic::getFinObjMO(const Value& mo) {
    return getFinObj(mo["id"].str(), getMOChildID(mo));
}

std::string MissionLogic::getMOChildID(const Value& mo) {
    if (const Value child = mo.opt("childId"); child.isPresent() && !child.str().empty()) return child.str();
    // Without a `childId` the position in the list stands in for it, so the third row reads "2".
    // Reordering the table would therefore move saved results to other rows.
    const Value rows = missionRows(mo["id"].str());
    const int index = rows.isList() ? rows.as<List>()->indexOf(mo) : -1;
    return index >= 0 ? std::to_string(index) : mo.opt("childId").str();
}

Value MissionLogic::getMissionDataById(std::string_view missionID, std::string_view childId) {
    const Value rows = missionRows(missionID);
    for (int i = rows.size() - 1; i >= 0; --i)
        if (getMOChildID(rows[i]) == childId) return rows[i];
    // Child ids in the table need not start at "0". For rows numbered "1" and "2", asking for "0"
    // still gives the first row, which other methods use as the head of the mission.
    if (childId == "0" && rows.size() > 0) return rows[0];
    return nullptr;
}

Value MissionLogic::getMissionData(const Value& mo) {
    return getMissionDataById(mo["id"].str(), getMOChildID(mo));
}

int MissionLogic::getMissionNum(std::string_view missionID) {
    const Value record = getCurrMission(MaybeText(std::string(missionID)));
    if (record.isAbsent()) return -1;
    // A current mission that was never counted gives 0, which keeps it apart from the -1 of one
    // that is not taken.
    return record.opt("num").intOr(0);
}

int MissionLogic::getGroupNum(std::string_view group) {
    const Value states = getCurrMission();
    if (!states.isRecord()) return 0;
    for (const std::string& id : recordKeys(states)) {
        // The number returned is the `num` of the table's head row, not the counter in the
        // mission's state record.
        const Value head = getMissionDataById(id);
        if (head.isPresent() && head.opt("missionGroup").isPresent() && head["missionGroup"].str() == group)
            return head.opt("num").toInt();
    }
    return 0;
}

// ---- The main mission ----

Value MissionLogic::getMainMission() {
    if (mainMission_.isAbsent()) mainMission_ = SaveLogic::getInstance()->getObject(kMainMissionStore);
    if (mainMission_.isRecord() && mainMission_.opt("id").isPresent()) {
        const std::string id = mainMission_["id"].str();
        const Value rows = missionRows(id);
        // A row without a name is the game's own bookkeeping, such as the waking story of a hero who fell,
        // which the main mission moves to when it was the last taken: it has nothing to show the player, so
        // the choice among the named missions stands in for it.
        if (getMissionType(id, mainMission_.opt("childId").str()) == kRunning && rows.size() > 0 &&
            rows[0].opt("name").isPresent()) {
            // The tracked child only decides whether the choice still stands; the row returned is
            // the mission's first.
            const Value first = rows[0];
            if (first.opt("childId").isAbsent()) first.set("childId", "0");
            return first;
        }
    }
    return chooseMainMission();
}

Value MissionLogic::chooseMainMission() {
    const Value states = getCurrMission();
    if (!states.isRecord()) return nullptr;
    Value fallback = nullptr;
    for (const std::string& id : recordKeys(states)) {
        const Value rows = missionRows(id);
        if (rows.size() == 0) continue;
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            // Writes the position into the shared table row, where it stays. Self-starting
            // missions are recognised by a missing `childId`, so they must be collected before
            // this, as `loadTableRet` does.
            if (row.opt("childId").isAbsent()) row.set("childId", std::to_string(i));
            const std::string type = row.opt("missionType").str();
            // Rows without a name, finished rows and those of type "2" or "4" are not offered.
            if (row.opt("name").isAbsent() || type == "2" || type == "4" || getIsFinMO(row)) continue;
            if (type == "1") return row;
            // Overwritten by each later match, so without a type "1" row the topmost open row of
            // the last suitable mission is the result.
            fallback = row;
        }
    }
    return fallback;
}

void MissionLogic::setMainMission(std::string_view mid, const MaybeText& childId) {
    if (getMissionType(mid, childId ? std::string_view(*childId) : std::string_view()) != kRunning) return;
    // Choosing the same mission and child again is neither saved nor announced. No child and child
    // "0" count as different choices.
    if (mainMission_.isRecord() && mainMission_.opt("id").str() == mid &&
        mainMission_.opt("childId").maybeText() == childId)
        return;
    mainMission_ = Value::record({{"id", mid}});
    if (childId) mainMission_.set("childId", *childId);
    SaveLogic::getInstance()->saveObject(kMainMissionStore, mainMission_);
    dispatchEventWith(EVENT_MISSION_MODIFY);
}

}  // namespace quorin
