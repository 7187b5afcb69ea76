/*
 * Keeps the hero's currencies and stamina in record_. Gold and diamonds are checked against the
 * balance before they change, while stamina is stored as points plus the time they were written,
 * and what has recovered since is worked out on reading. Changes are written to the record first,
 * then saved and announced where a method does so.
 */
#include <algorithm>
#include <cmath>

#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Stamina recovers up to this; rewards may take it higher.
constexpr double kFullPower = 100;
constexpr double kPayingVolume = 5;

// Adds in 64 bits, so that a large change cannot overflow. With 30 in hand, -30 is covered and -50
// is not.
bool covers(const Value& record, Key currency, int change) {
    return record && (change > 0 || int64_t{record[currency].toInt()} + change >= 0);
}

double magnitude(int num) {
    // Goes to double first, as the lowest int has no positive counterpart.
    return std::abs(static_cast<double>(num));
}

void storePower(const Value& record, double points, double time) {
    record.set("power", points);
    record.set("powerTime", time);
}

/// A new record has no stamina yet, and an old one has it as the text "points,time".
void completePower(const Value& record) {
    const double now = ZSetTimeout::getNow();
    if (record["powerTime"].isAbsent()) {
        const std::string stored = record["power"].toText();
        // Needs a comma after at least one character: "80,5000" gives 80 points at time 5000, and
        // "80" gives 80 points as of now.
        const bool hasTime = text::indexOf(stored, ",") > 0;
        const double points = toNumber(hasTime ? text::before(stored, ",") : stored);
        const double time = hasTime ? givenOr(toNumber(text::after(stored, ",")), now) : now;
        // Negative or unreadable points fail this test, NaN included, and give full stamina.
        points >= 0 ? storePower(record, points, time) : storePower(record, kFullPower, now);
    }
    // Catches a record that has its time but no readable points.
    if (isNaN(record["power"].toNumber())) storePower(record, kFullPower, now);
}

}  // namespace

int RoleInfo::gold() const {
    return record_.opt("gold").toInt();
}

int RoleInfo::diamond() const {
    return record_.opt("diamond").toInt();
}

int RoleInfo::reputation() const {
    return record_.opt("reputation").toInt();
}

// Returns false and changes nothing if the gold does not suffice. A change of zero succeeds
// without a save or an event.
bool RoleInfo::modifyGold(int num, bool, std::string_view tip) {
    if (num == 0) return true;
    if (!covers(record_, "gold", num)) return false;

    if (!tip.empty()) Util::saveSDK("金币变化", Value::record({{tip, magnitude(num)}}));
    record_.set("gold", role::countAfter(gold(), num));
    if (num < 0) Util::playSound("交钱", {}, {.volume = kPayingVolume});
    saveRoleInfo();
    announce(EVENT_DATA_CHANGE);
    return true;
}

bool RoleInfo::modifyDiamond(int num, bool, std::string_view tip) {
    if (num == 0) return true;
    if (!covers(record_, "diamond", num)) return false;

    if (!tip.empty()) Util::saveSDK("onReward", Value::record({{"num", num}, {"tip", tip}}));
    record_.set("diamond", role::countAfter(diamond(), num));
    saveRoleInfo();
    announce(EVENT_DATA_CHANGE);
    return true;
}

void RoleInfo::modifyReputation(int num, bool) {
    if (num == 0 || !record_) return;

    // The sum is made in double, so it cannot overflow an int.
    record_.set("reputation", static_cast<double>(reputation()) + num);
    saveRoleInfo();
}

int RoleInfo::getExpendNum(Key key) const {
    return record_.opt("expendObj").opt(key).toInt();
}

// Unlike modifyGold, this refuses nothing for want of funds.
void RoleInfo::modifyExpendNum(Key key, int num) {
    if (!record_) return;

    const std::string cause = fmt::format("{}{}", key, num < 0 ? "消费" : "获得");
    Util::saveSDK("虚拟货币", Value::record({{cause, magnitude(num)}}));
    role::branch(record_, "expendObj").set(key, role::countAfter(getExpendNum(key), num));
    saveRoleInfo();
    announce(EVENT_ETYPE_MODIFY, Value::record({{"key", key}, {"num", num}}));
}

// Recovered points are not written back, so the time already waited is kept. With 40 stored, a
// rate of 60 and 150 elapsed, two whole steps give 42.
double RoleInfo::power() const {
    if (!record_) return kFullPower;

    completePower(record_);
    const double stored = record_["power"].toNumber();
    if (stored >= kFullPower) return stored;

    // A clock that was set back, or a missing rate, recovers nothing.
    const double elapsed = ZSetTimeout::getNow() - powerTime();
    const double recovered = std::floor(elapsed / Util::staticObj["powerRecoverTime"].toNumber());
    return recovered > 0 ? std::min(stored + recovered, kFullPower) : stored;
}

double RoleInfo::powerTime() const {
    if (!record_) return ZSetTimeout::getNow();

    completePower(record_);
    return record_["powerTime"].toNumber();
}

bool RoleInfo::modifyPower(int num, bool isModifyServer) {
    // power() includes what has recovered, which is thus written down as the clock starts anew: 42
    // less 5 stores 37. The result stops at zero, and the method still returns true.
    if (record_) storePower(record_, std::max(0.0, power() + num), ZSetTimeout::getNow());
    if (isModifyServer) saveRoleInfo();
    announce(EVENT_DATA_CHANGE);
    return true;
}

}  // namespace quorin
