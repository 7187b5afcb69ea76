/*
 * Derives the hero's level from one stored number, the total of experience, and a table of what
 * each level needs. receUserLevelInfo must have built the rows first; until then formatExpToLevel
 * leaves the record alone. A gain runs from addExpLogic through addTotalExp and setTotalExp to
 * formatExpToLevel, which writes level and curExp back into the record, where the getters read
 * them.
 */
#include <algorithm>

#include "game/reward/ExpSprite.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kDefaultLevelCap = 200;
constexpr int kExpWithoutRecord = 100;
/// The plain key of the level that was last announced.
constexpr Key kAnnouncedLevelKey = "user_level";

// A cap that does not read as a positive number counts as not set, and 200 applies.
int levelCap() {
    const int cap = Util::staticObj["等级上限"].toInt();
    return cap > 0 ? cap : kDefaultLevelCap;
}

}  // namespace

void RoleInfo::receUserLevelInfo(const Value& table, const Value&) {
    const Value formatted = Util::callPlugin("formatUserLevelInfo", table, job());
    userLevelInfo = formatted.isPresent() ? formatted : table;
    userLevelArr = Value::list();

    // Needs of 100, 200 and 300 give totalExp 100, 300 and 600, the totals at which the levels
    // end. The look-ups take index + 1 as the level, so the table must run from level 1 without a
    // gap.
    double sum = 0;
    for (int lv = 1, cap = levelCap(); lv <= cap; ++lv) {
        const Value row = role::firstRow(userLevelInfo, std::to_string(lv));
        if (!row) continue;

        sum += row["exp"].toNumber();
        row.set("totalExp", sum);
        userLevelArr.push(row);
    }
}

int RoleInfo::level() const {
    if (!record_) return 1;

    // A record may hold its level under lv only; it is copied so that later reads of level find
    // it.
    if (record_["level"].isAbsent() && record_["lv"].isPresent()) record_.set("level", record_["lv"]);
    return std::min(record_["level"].intOr(1), levelCap());
}

void RoleInfo::setLevel(int level) {
    if (record_) record_.set("level", level);
}

int RoleInfo::curExp() const {
    return record_.opt("curExp").toInt();
}

int RoleInfo::exp() const {
    if (!record_) return kExpWithoutRecord;

    const Value row = getUserLevelObj();
    return (row ? row : record_)["exp"].toInt();
}

Value RoleInfo::getUserLevelObj(int lv) const {
    return role::lookUp(userLevelArr, (lv == -1 ? level() : lv) - 1);
}

// Finds the first row whose totalExp lies above the total. With needs of 100, 200 and 300, a total
// of 150 stops at the second row: level 2, curExp 200 - (300 - 150) = 50. A total of exactly 100
// is already level 2 with curExp 0. Past the end, the last row stays and curExp exceeds its need.
Value RoleInfo::getLevelInfoFromExp(double exp) const {
    const int levels = userLevelArr.size();
    if (levels == 0) return nullptr;

    exp = givenOr(exp, 0);
    int index = 0;
    while (index < levels - 1 && !(userLevelArr[index]["totalExp"].toNumber() > exp)) ++index;

    const Value row = userLevelArr[index];
    const double need = row["exp"].toNumber();
    return Value::record({{"curExp", need - (row["totalExp"].toNumber() - exp)},
                          {"lv", index + 1},
                          {"exp", need},
                          {"o", row}});
}

void RoleInfo::formatExpToLevel() {
    const Value info = getLevelInfoFromExp(getTotalExp());
    if (!record_ || !info) return;

    const Value lv = info["lv"];
    // setValue takes level out, so a newly installed record passes here too and gets its row under
    // uo.
    if (record_["level"] != lv) {
        record_.set("level", lv);
        record_.set("uo", info["o"]);
    }
    record_.set("curExp", info["curExp"]);
    if (getTotalExp() == 0) return;

    // A role that has announced no level yet announces the one it has, level 1 included.
    if (const auto store = SaveLogic::getInstance(); store->getObject(kAnnouncedLevelKey) != lv) {
        // Stored before the event, so that a listener which leads back here does not announce the
        // same level again.
        store->saveObject(kAnnouncedLevelKey, lv);
        announce(EVENT_LEVELUP, lv);
    }
    Util::saveSDK("userLevel", Value::record({{"lv", lv}, {"curExp", info["curExp"]}}));
}

double RoleInfo::getTotalExp() const {
    return givenOr(record_.opt("totalExp").toNumber(), 0);
}

void RoleInfo::setTotalExp(double val) {
    // NaN would carry over into later sums, so the old total stays.
    if (isNaN(val)) return trace("setTotalExpErr");
    if (!record_) return;

    record_.set("totalExp", val);
    formatExpToLevel();
}

void RoleInfo::addTotalExp(int num, bool isModifyServer) {
    // A loss stops at 0: a total of 30 with a num of -50 gives 0. The level is derived before the
    // save and the event, so both see the new one.
    setTotalExp(std::max(0.0, getTotalExp() + num));
    if (isModifyServer) saveRoleInfo();
    announce(EVENT_DATA_CHANGE);
}

void RoleInfo::addExpLogic(double expNum) {
    const int before = level();
    addTotalExp(toInt(expNum));
    if (level() == before) return Util::showTip(fmt::format("人物增加了{}点经验！", Value(expNum)));

    // Each step has its own guard, so a healing that fails still lets the effect and the tip
    // through.
    guard("modifyRoleHPErr:", [] { Util::callPlugin("modifyRoleHP", 1); });
    announce(EVENT_DATA_CHANGE);
    guard("userLevelUPLogicErr:", ExpSprite::userLevelUPLogic);
    Util::showTip(fmt::format("人物等级提升到了{}级！", level()));
}

}  // namespace quorin
