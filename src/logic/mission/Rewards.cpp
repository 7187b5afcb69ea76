/*
 * Carries a mission row from its completion test to its result. missionFin either pays a
 * repeatable row directly or hands over to setMissionFin, which writes the state record, pays
 * through finMission, saves and sends the events. Paying can change the bag and take follow-up
 * missions, so this code is entered again while a finish is still running; the order of writes and
 * the finishing_ list are there for that. The kill counters live in achievement_ under killKey,
 * and registering, counting and testing must build that key from the same row position.
 */
#include "game/reward/ExpSprite.h"
#include "game/role/RoleInfo.h"
#include "logic/mission/MissionLogic.h"
#include "logic/mission/MissionRows.h"
#include "platform/time/Date.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Time.h"

// Mission rewards, the completion test, finishing rows, and the kill counters.

namespace quorin {
namespace {

using namespace missionrows;

constexpr Key kAchievementStore = "achievement";
constexpr std::string_view kGoldReason = "任务结束奖励获得金币";
constexpr std::string_view kDiamondReason = "任务结束奖励获得钻";

// The plus sign is fixed, so callers show this tip only for a positive amount.
std::string amountTip(std::string_view label, std::string_view colour, int n) {
    return fmt::format("<font color='#ffffff'>{}:</font><font color='#{}'>+{}</font>", label, colour, n);
}

/// Whether `now` lies in first..last of a "hours", "date" or "month" item.
bool inRange(std::string_view value, int now, int lastWhenAbsent, bool lastDefaultsToFirst) {
    const std::vector<std::string> parts = text::split(value, ",");
    const int first = Value(parts[0]).toInt();
    int last = parts.size() > 1 ? Value(parts[1]).toInt() : 0;
    // "date:5" has no second part, so `last` becomes 5 and only that day matches. "hours:8" takes
    // lastWhenAbsent instead and runs from 8 to 24.
    if (lastDefaultsToFirst) {
        if (parts.size() < 2 || last <= 0) last = first;
    } else if (parts.size() < 2 || last < 0) {
        last = lastWhenAbsent;
    }
    // Both ends count. The range does not wrap around: "22,3" holds no value at all, so `first`
    // must not be greater than `last`.
    return now >= first && now <= last;
}

}  // namespace

// ---- Rewards ----

void MissionLogic::addMissionReward(std::string_view reward) {
    // Items are paid from the last to the first.
    const std::vector<Item> list = items(Value(reward));
    const auto role = RoleInfo::getInstance();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const Item& item = *it;
        // Each item has a guard of its own, so one that throws does not keep the remaining ones
        // from being paid.
        guard("addMissionRewardErr:", [&] {
            // Only the plain amounts use `n`; items and equipment parse their "id,count" value
            // themselves.
            const int n = Value(item.value).toInt();
            if (item.key == "e") {
                // Read before the experience is added, because the comparison below is what
                // detects a new level.
                const int before = role->level();
                role->addTotalExp(n);
                if (n > 0) Util::showTip(amountTip("经验", "0fff03", n));
                // As experience that flies to the hero does, a new level reaches his actor at once; it would
                // otherwise keep the old level's health until the next stage.
                if (role->level() != before) guard("userLevelUPLogicErr:", ExpSprite::userLevelUPLogic);
            } else if (item.key == "s") {
                role->modifySkillPoint(n);
                if (n > 0) Util::showTip(amountTip("技能点", "0fff03", n));
            } else if (item.key == "m") {
                // A negative amount is passed on as well and takes gold away; just the tip is left
                // out.
                role->modifyGold(n, true, kGoldReason);
                if (n > 0) Util::showTip(amountTip("钱", "f0d687", n));
            } else if (item.key == "g") {
                role->modifyDiamond(n, true, kDiamondReason);
                if (n > 0) Util::showTip(amountTip("钻", "f51616", n));
            } else if (item.key == "r") {
                if (n != 0) role->modifyReputation(n);
                if (n > 0) Util::showTip(amountTip("声望", "16f5f2", n));
            } else if (item.key == "p") {
                role->modifyPower(n);
            } else if (item.key == "i") {
                grantItem(item.value);
            } else if (item.key == "eq") {
                // A key that matches none of these branches pays nothing and raises no error.
                grantEquipment(item.value);
            }
        });
    }
}

void MissionLogic::grantItem(std::string_view value) {
    const auto role = RoleInfo::getInstance();
    const auto [id, count] = idAndCount(value);
    // "5,-3" takes three of item 5. A bag with only two of them stays as it is, since a partial
    // payment is not made.
    if (count < 0) {
        // Only a bag that holds the whole amount pays it.
        if (role->getItemNum(id) >= -count) role->sellItem(id, -count, 0);
        return;
    }
    role->buyItem(id, count, 0);
    // An id without a row in `prop` has already gone to buyItem above; it merely brings no tip.
    if (const Value row = role->prop.opt(Key(id)); row.isPresent())
        Util::showTip(fmt::format("<font color='#ffffff'>获得道具:</font><font color='#{}'>{}({}个)</font>",
                                  Util::getQualityColor(row.opt("quality").str()), row.opt("name").str(),
                                  count));
}

void MissionLogic::grantEquipment(std::string_view value) {
    const auto role = RoleInfo::getInstance();
    const auto [id, count] = idAndCount(value);
    if (count < 0) {
        // The list is read again on every pass because the sale changes it. Unlike items, a
        // partial taking is possible here: "12,-3" with two pieces owned sells both and then
        // stops.
        for (int pass = 0; pass < -count; ++pass) {
            const std::vector<Value> pieces = ownedPieces(id);
            if (pieces.empty()) break;
            // A piece is sold by its own "id", not by the equipment id that the pieces share.
            role->sellEquip(pieces.back()["id"].str(), 0);
        }
        return;
    }
    if (const Value row = role->wuqi().opt(Key(id)); row.isPresent()) {
        const std::string kind = row.opt("position").str() == "1" ? "武器" : "防具";
        Util::showTip(fmt::format("<font color='#ffffff'>获得{}:</font><font color='#{}'>{}({})</font>", kind,
                                  Util::getQualityColor(row.opt("quality").str()), row.opt("name").str(),
                                  count));
    }
    // buyEquip is called once per piece; the count is not handed to it.
    for (int piece = 0; piece < count; ++piece) role->buyEquip(id, {}, 0);
}

std::vector<Value> MissionLogic::ownedPieces(std::string_view equipId) const {
    // An answer that is no list counts as owning none.
    return listItems(RoleInfo::getInstance()->getEquipDataByDataId(equipId));
}

// ---- The completion test and the target count ----

bool MissionLogic::checkIsFin(std::string_view str, const Value& mo) {
    // Every item has to pass. The walk starts at the last one and stops at the first refusal.
    const std::vector<Item> list = items(Value(str));
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!checkIsFinItem(it->key, it->value, it->hasValue, mo)) return false;
    return true;
}

bool MissionLogic::checkIsFinItem(std::string_view key, const std::string& value, bool hasValue,
                                  const Value& mo) {
    const auto role = RoleInfo::getInstance();
    const int n = Value(value).toInt();
    // The level is a threshold: "l:10" passes from level 10 on.
    if (key == "l") return role->level() >= n;
    // For this and the next three keys only a negative amount is a price. "m:-50" needs 50 gold in
    // hand, while "m:50" passes with any amount.
    if (key == "s") return n >= 0 || role->skillPoint() >= -n;
    if (key == "m") return n >= 0 || role->gold() >= -n;
    if (key == "g") return n >= 0 || role->diamond() >= -n;
    if (key == "r") return n >= 0 || role->reputation() >= -n;
    // This test never reports such a row as complete, whatever its value.
    if (key == "cycleH") return false;
    if (key == "i") {
        if (!hasValue) return false;
        // "i:7,3" and "i:7,-3" both ask for three of item 7.
        const auto [id, count] = idAndCount(value);
        // A negative count takes that many away, so the bag must hold them all.
        return role->getItemNum(id) >= std::abs(count);
    }
    if (key == "eq") {
        if (!hasValue) return false;
        return !ownedPieces(value).empty();
    }
    if (key == "完成子任务") {
        // Without a row there is no mission whose children could be asked, and the condition
        // passes.
        if (mo.isAbsent()) return true;
        if (!hasValue) return false;
        // On mission "30" the value "1,2" asks for the results of children "1" and "2" of that
        // mission. Both must be won; a failed child does not count.
        for (const std::string& child : text::split(value, ","))
            if (getMissionType(mo["id"].str(), child) != kWon) return false;
        return true;
    }
    if (key == "hours" || key == "date" || key == "month") {
        if (!hasValue) return false;
        const auto now = Date::at(Util::timestamp());
        // When no date can be had the condition is refused, not passed.
        if (!now) return false;
        if (key == "hours") return inRange(value, now->hour, 24, false);
        if (key == "date") return inRange(value, now->day, 0, true);
        return inRange(value, now->month, 0, true);
    }
    // Unknown keys pass, and "怪物" is one of them here. A caller that needs the kills counted must
    // use checkAutoFinLogic.
    return true;
}

// Compares real amounts, kills included, where checkIsFin lets kills pass. It knows three keys and
// ignores the others, and a row without a completion string passes.
bool MissionLogic::checkAutoFinLogic(const Value& mo) {
    const Value autoFin = mo.opt("autoFin");
    if (autoFin.isAbsent()) return true;
    const auto role = RoleInfo::getInstance();
    const Value rows = missionRows(mo["id"].str());
    // A row without `childId` has its position in its kill key, so the position must be looked up
    // in the same list that registerKillTargets numbered. A row that is not found counts as
    // position 0.
    const int index = rows.isList() ? rows.as<List>()->indexOf(mo) : -1;
    for (const Item& item : items(autoFin)) {
        if (!item.hasValue) continue;
        const auto [id, count] = idAndCount(item.value);
        if (item.key == "怪物") {
            // A counter that was never registered reads as 0 kills.
            if (getKillMosterNum(id, killKey(mo, std::max(index, 0))) < count) return false;
        } else if (item.key == "i") {
            if (role->getItemNum(id) < count) return false;
        } else if (item.key == "eq") {
            if (static_cast<int>(ownedPieces(id).size()) < count) return false;
        }
    }
    return true;
}

// ---- Finishing ----

void MissionLogic::checkMainFromArr(const Value& arr) {
    const std::vector<Value> rows = listItems(arr);
    Value main;
    // There is no break, so among several candidates the last one wins.
    for (const Value& row : rows) {
        const Value type = row.opt("missionType");
        if (type.isAbsent() || type.str() == "1" || type.str() == "-1") main = row;
    }
    // Only when no row is main by its type does the first row of type "3" step in. For the types
    // "2", "3", "3" that is the second row.
    if (main.isAbsent()) {
        for (const Value& row : rows) {
            if (row.opt("missionType").str() == "3") {
                main = row;
                break;
            }
        }
    }
    if (main.isAbsent()) return;
    // The new type is written into the row itself, so later readers see it: an absent type becomes
    // "1" and "3" becomes "-1". finishChild relies on this when it looks for rows that keep the
    // mission open.
    if (main.opt("missionType").isAbsent())
        main.set("missionType", "1");
    else if (main["missionType"].str() == "3")
        main.set("missionType", "-1");
}

void MissionLogic::missionFin(const Value& mo, bool isWin, bool isForceFin) {
    const int result = isWin ? kWon : kFailed;
    const std::string type = mo.opt("missionType").str();
    const std::string id = mo["id"].str();
    // A main row that belongs to a group ignores an ordinary finish; only a forced one ends it.
    if (type == "1" && mo.opt("missionGroup").isPresent() && !isForceFin) return;
    // Rows of these types are paid without a result being written to the state record. The
    // exception is a forced finish of type "2", which is recorded like any other row.
    if (type == "2" || type == "9") {
        if (isForceFin && type == "2") {
            setMissionFin(id, getMOChildID(mo), result);
            return;
        }
        // While the row stands in this list, the bag changes caused by its own reward cannot
        // finish it a second time.
        finishing_.push_back(mo);
        guard("missionFinErr:", [&] { finMission(mo, result); });
        // The guard above matters for this step: if finMission throws, the row must still leave
        // the list, or isFinishing would go on reporting it.
        std::erase_if(finishing_, [&](const Value& row) { return row.same(mo); });
        // The mission goes only when its other rows are periodic too; one row of another type
        // keeps it.
        if (type == "9" && allPeriodic(id)) removeMission(id);
        return;
    }
    setMissionFin(id, getMOChildID(mo), result);
}

bool MissionLogic::allPeriodic(std::string_view id) const {
    // A mission without rows answers true, because no row speaks against it.
    for (const Value& row : listItems(missionRows(id)))
        if (row.opt("missionType").str() != "9") return false;
    return true;
}

bool MissionLogic::isFinishing(const Value& mo) const {
    return std::ranges::any_of(finishing_, [&](const Value& row) { return row.same(mo); });
}

void MissionLogic::finMission(const Value& mo, int type) {
    // The follow-ups or rewards of an earlier row may have removed the mission; what is left of it
    // then pays nothing.
    if (getMissionType(mo["id"].str()) == kNotTaken) {
        Log::debug("任务未接，说明可能在之前任务就被移除了，任务完成添加的逻辑也取消掉", Log::TIP);
        return;
    }
    // The reward is paid for either result. Only the choice of follow-ups below depends on `type`.
    if (const Value reward = mo.opt("reward"); reward.isPresent()) addMissionReward(reward.str());
    // A row of type "2" ends with its reward and takes no follow-ups.
    if (mo.opt("missionType").str() == "2") return;
    acceptFollowUps((type == kWon ? mo.opt("activeMission") : mo.opt("loseActiveMission")).str());
}

void MissionLogic::acceptFollowUps(std::string_view ids) {
    if (ids.empty()) return;
    // "12||15" takes mission 15 first and then 12; the empty middle part is skipped.
    const std::vector<std::string> list = text::split(ids, "|");
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->empty()) addMission(*it);
}

// Without `childId` the whole mission ends, otherwise one child of it. finishChild can call back
// in here for a sibling, so the steps must bear being nested.
void MissionLogic::setMissionFin(std::string_view missionID, const MaybeText& childId, int type) {
    const std::string id(missionID);
    Util::saveSDK("onMissionCompleted", Value::record({{"id", id}}));
    const Value main = getMainMission();
    // Decided before anything is written, because finishing can change which mission is the main
    // one.
    const bool isTracked = childId && main.isPresent() && main["id"].str() == id &&
                           (main.opt("childId").str() == *childId || getMOChildID(main) == *childId);
    const Value rows = missionRows(id);
    if (rows.size() > 0) {
        // Has to run before finishChild, which counts only the types "1" and "-1" as open and
        // would miss a row of type "3" not yet converted.
        checkMainFromArr(rows);
        markRowKillsFinished(rows, childId);
    }
    const Value record = getCurrMission(MaybeText(id));
    // Without a state record there is nothing to finish: no reward, no save and no events.
    if (record.isAbsent()) return;
    // With the time-out gone, sweepTimeouts cannot finish this record again on its account.
    record.remove("autoFinTimeout");

    const double now = Util::timestamp();
    if (!childId) {
        record.set("type", type);
        record.set("finTime", now);
        const std::vector<Value> list = listItems(rows);
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            const Value row = list[i];
            const std::string field = finField(getMOChildID(row));
            // A child that ended earlier keeps its own result and is not paid twice.
            if (record.get(Value(field)).isPresent()) continue;
            finMission(row, type);
            record.put(Value(field), type);
            record.put(Value(field + "_time"), now);
            dispatchEventWith(EVENT_MISSION_FIN, false, row);
        }
    } else {
        finishChild(id, *childId, type, record, rows);
    }
    // Tracking moves to the mission noted in nearAddMissionId_ only if the finished row was the
    // tracked one.
    if (isTracked && !nearAddMissionId_.empty()) setMainMission(nearAddMissionId_);
    // The save covers what was written up to here; changes made by the event's listeners or by
    // addAutoMission come after it.
    RoleInfo::getInstance()->saveMission();
    dispatchEventWith(EVENT_MISSION_MODIFY);
    addAutoMission();
}

void MissionLogic::finishChild(const std::string& id, const std::string& childId, int type,
                               const Value& record, const Value& rows) {
    const double now = Util::timestamp();
    const std::string field = finField(childId);
    // Written before the walk below, so that a nested finish of a sibling finds this child ended
    // and passes it by.
    record.put(Value(field), type);
    record.put(Value(field + "_time"), now);
    if (rows.size() == 0) return;

    bool isOpen = false;
    const std::vector<Value> list = listItems(rows);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const Value row = list[i];
        const std::string child = getMOChildID(row);
        if (child == childId) {
            finMission(row, type);
            dispatchEventWith(EVENT_MISSION_FIN, false, row);
            // The walk goes on after the match, since the remaining rows decide whether the
            // mission stays open.
            continue;
        }
        if (record.get(Value(finField(child))).isPresent()) continue;
        // A sibling that needs neither an NPC nor a stage and whose completion string is met ends
        // along with this child. The nested call walks the rows again, and it comes to an end
        // because each such call fills in one more result field.
        if (row.opt("npcId").isAbsent() && row.opt("stageId").isAbsent() && row.opt("autoFin").isPresent() &&
            getMissionType(id, child) == kRunning && checkIsFin(row["autoFin"].str(), row)) {
            setMissionFin(id, child, kWon);
            continue;
        }
        const std::string rowType = row.opt("missionType").str();
        if (rowType == "1" || rowType == "-1") isOpen = true;
    }
    // With child "1" won and child "2" of type "1" still running, the mission stays open. Once no
    // main row is left, the mission takes the result of the child that ended last.
    if (!isOpen) {
        record.set("type", type);
        record.set("finTime", now);
    }
}

void MissionLogic::setMissionFinById(std::string_view str, bool isForce) {
    if (getIsFin(str)) return;
    std::string id(str);
    std::string child = "0";
    // "12_3" is child "3" of mission "12", and "a_b_3" is child "3" of "a_b". A single underscore
    // at the very start separates nothing, and without a separator the child is "0".
    if (const int mark = text::lastIndexOf(str, "_");
        mark > 0 && str.find('_', 1) != std::string_view::npos) {
        id = text::beforeLast(str, "_");
        child = text::afterLast(str, "_");
    }
    const Value row = getMissionDataById(id, child);
    if (row.isPresent()) {
        missionFin(row, true, isForce);
    } else if (getMissionType(id) != kNotTaken && getCurrMission(MaybeText(id)).isPresent()) {
        // No row fits the id, but the mission is taken: the mission as a whole is closed as won.
        setMissionFin(id, {}, kWon);
    }
}

// ---- The periodic sweep ----

namespace {

/// A mission whose head row is periodic: of type "9" and ended by its completion string.
bool isPeriodic(const Value& head) {
    return head.isPresent() && head.opt("autoFin").isPresent() && head.opt("missionType").str() == "9";
}

}  // namespace

void MissionLogic::sweepTimeouts() {
    // A sweep called from within a running one returns at once.
    if (isSweeping_) return;
    const Value tag = RoleInfo::getInstance()->getTagObject();
    const Value states = tag.isRecord() ? tag.opt("missionObj") : Value();
    if (!states.isRecord()) return;
    isSweeping_ = true;
    const double now = Util::timestamp();
    // The keys are a copy, so records can be removed during the walk. One that an earlier finish
    // has dropped fails the isRecord test and is skipped.
    for (const std::string& id : recordKeys(states)) {
        const Value record = states.get(Value(id));
        if (!record.isRecord()) continue;
        const Value timeout = record.opt("autoFinTimeout");
        const Value head = getMissionDataById(id);
        if (timeout.isPresent()) {
            if (now < timeout.toNumber()) continue;
            Log::debug(
                fmt::format("移除自动完成任务:{} time:{}", json::stringify(record), Value(now).toText()),
                Log::TIP);
            // Taken off before the finish, so that the next sweep does not find the same time-out
            // due again.
            record.remove("autoFinTimeout");
            // A periodic record that lapsed is dropped here, quietly: it is the ordinary end of its day,
            // not the lost time-out that the forced removal below reports.
            if (isPeriodic(head)) states.as<Record>()->remove(Key(id));
            if (head.isPresent()) {
                // The flag is down while the finish runs: a sweep asked for from inside is carried
                // out, and an exception that leaves here does not block later sweeps.
                isSweeping_ = false;
                missionFin(head, true, false);
                isSweeping_ = true;
            }
            continue;
        }
        // A periodic record without any time-out would never come due, so it is removed at once.
        if (isPeriodic(head)) {
            states.as<Record>()->remove(Key(id));
            Log::debug(fmt::format("周期任务有可能出bug没有移除，强制移除掉:{}", id), Log::ERROR);
        }
    }
    isSweeping_ = false;
}

// ---- Kill counters ----

void MissionLogic::registerKillTargets(const Value& rows) {
    // The position `i` goes into the key of a row without `childId`; checkAutoFinLogic and
    // markRowKillsFinished number the rows in the same way.
    const std::vector<Value> list = listItems(rows);
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        for (const Item& item : items(list[i].opt("autoFin")))
            if (item.key == "怪物") registerKillTarget(killKey(list[i], i), item.value);
}

void MissionLogic::registerKillTarget(const std::string& key, std::string_view value) {
    // Builds the missing levels on the way down. "怪物:8,5" on child 3 of mission 12 ends as
    // mission["12_3"]["怪物"]["8"] with a "num" of 5.
    if (!achievement_.isRecord()) achievement_ = Value::record();
    if (!achievement_.opt("mission").isRecord()) achievement_.set("mission", Value::record());
    const Value missions = achievement_["mission"];
    Value entry = missions.get(Value(key));
    if (!entry.isRecord()) {
        entry = Value::record();
        missions.put(Value(key), entry);
    }
    if (!entry.opt("怪物").isRecord()) entry.set("怪物", Value::record());
    const auto [monster, count] = idAndCount(value);
    Value target = entry["怪物"].get(Value(monster));
    if (!target.isRecord()) {
        target = Value::record();
        entry["怪物"].put(Value(monster), target);
    }
    // Only the goal is written. Kills already counted in "knum" survive a second registration.
    target.set("num", count);
    saveAchievement();
}

void MissionLogic::dropKillTarget(const std::string& key) {
    const Value missions = achievement_.isRecord() ? achievement_.opt("mission") : Value();
    if (!field(missions, key).isPresent()) return;
    missions.as<Record>()->remove(Key(key));
    saveAchievement();
}

void MissionLogic::markRowKillsFinished(const Value& rows, const MaybeText& childId) {
    const Value missions = achievement_.isRecord() ? achievement_.opt("mission") : Value();
    if (!missions.isRecord()) return;
    const std::vector<Value> list = listItems(rows);
    bool marked = false;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (childId && getMOChildID(list[i]) != *childId) continue;
        if (const Value entry = missions.get(Value(killKey(list[i], i))); entry.isRecord()) {
            // The entry stays, but addKillMoster no longer counts for it.
            entry.set("isFin", true);
            marked = true;
        }
        // With a child given, the first matching row from the end is the only one marked.
        if (childId) break;
    }
    if (marked) saveAchievement();
}

Value MissionLogic::addKillMoster(std::string_view mosterID, int num) {
    if (!achievement_.isRecord()) achievement_ = Value::record();
    // The total grows with every call, whether or not a mission asks for this monster.
    achievement_.set("killMosterNum", achievement_.opt("killMosterNum").intOr(0) + num);
    // Counting itself does not write to the store; the flag tells a later saveAchievement that
    // there is something to write.
    achieveModify_ = true;
    const Value missions = achievement_.opt("mission");
    // Stays null until a counter rises, so the caller can tell "nothing counted" from a list of
    // the keys that moved.
    Value raised = nullptr;
    for (const std::string& key : recordKeys(missions)) {
        const Value entry = missions.get(Value(key));
        if (!entry.isRecord() || entry.opt("isFin").truthy()) continue;
        const Value target = field(entry.opt("怪物"), std::string(mosterID));
        if (!target.isRecord()) continue;
        // The count is not capped at the goal: 4 kills of 5 and a call with 2 give 6.
        target.set("knum", target.opt("knum").intOr(0) + num);
        if (raised.isNull()) raised = Value::list();
        raised.push(key);
    }
    return raised;
}

int MissionLogic::getKillMosterNum(const MaybeText& mosterID, const MaybeText& key) {
    if (!achievement_.isRecord()) return 0;
    // With both arguments it reads one mission's counter, where a level that is missing gives 0.
    // With either left out it answers the total of all kills.
    if (mosterID && key)
        return field(field(achievement_.opt("mission"), *key).opt("怪物"), *mosterID).opt("knum").intOr(0);
    return achievement_.opt("killMosterNum").intOr(0);
}

void MissionLogic::saveAchievement(bool isAbsSave) {
    if (!achievement_.isRecord()) return;
    // An ordinary save is skipped when no kill was counted since the last one; isAbsSave writes
    // regardless.
    if (!isAbsSave && !achieveModify_) return;
    achieveModify_ = false;
    SaveLogic::getInstance()->saveObject(kAchievementStore, achievement_);
}

}  // namespace quorin
