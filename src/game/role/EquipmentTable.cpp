/*
 * Answers from the equipment table which row, level, quality, stats and upgrade materials an item
 * has. setWuqi stores the table and indexes its rows in jobKeyObj_; getEquipData goes from an
 * owned item to its row through both, and the level, quality and stat getters fall back on it when
 * the caller gives no row. Stat lists from getEquipNumArr are kept in statLists, which all roles
 * share, and getEquipLevelNum turns one entry of such a list into a number. getPropInfo rolls the
 * random part of a new item.
 */
#include <algorithm>
#include <cmath>

#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/Chance.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using role::branch;
using role::lookUp;

/// Accessories suit every job, and are filed under this one.
constexpr std::string_view kAccessoryJob = "饰品";
constexpr int kEffectSlots = 4;

/// The stat lists that have been worked out. It outlives restarts.
const Value statLists = Value::record();

/// A stat whose designer value is a percentage of a level curve.
struct StatCurve {
    std::string_view stat;
    Key hook;
    /// Rounded up to a whole number rather than to two decimals.
    bool isWhole;
};

constexpr StatCurve kStatCurves[] = {
    {"护甲防御", "getLVDEF", false}, {"防御", "getLVDEF", false}, {"护甲", "getLVHJ", false},
    {"攻击", "getLVATK", false},     {"暴击", "getLVBJ", false},  {"生命", "getLevelHP", true},
};
constexpr StatCurve kDamageCurve{"伤害", "getLVATK", true};

// Exact names are tried first, then any name containing 伤害 takes the damage curve: 暴击伤害 is not 暴击,
// so it uses kDamageCurve. Null means that the stat's value is used as written.
const StatCurve* curveOf(std::string_view stat) {
    for (const StatCurve& curve : kStatCurves) {
        if (curve.stat == stat) return &curve;
    }
    return text::contains(stat, kDamageCurve.stat) ? &kDamageCurve : nullptr;
}

std::string groupOf(const Value& row) {
    return row.opt("group").textOr("默认");
}

std::string jobOr(std::string_view job, const RoleInfo& role) {
    return job.empty() ? std::to_string(role.job()) : std::string(job);
}

// Nests the rows by group, job, position, quality and level. Entries without a job are skipped,
// and of two rows with the same place the one met first stays.
Value indexOf(const Value& table) {
    const Value index = Value::record();
    for (const Value& row : table.items()) {
        if (!row.isRecord() || row["job"].isAbsent()) continue;

        const Value ofJob = branch(branch(index, groupOf(row)), row["job"]);
        const Value levels = branch(branch(ofJob, row["position"]), row["quality"]);
        if (const Value first = levels.get(row["level"])) {
            Log::debug(fmt::format("{}和{}数据有重复!", first["eId"], row["eId"]), Log::ERROR);
        } else {
            levels.put(row["level"], row);
        }
    }
    return index;
}

/// What a map by whole numbers holds at `wanted`, or else at the nearest number from 1 below it.
Value atOrBelow(const Value& map, int wanted) {
    Value found = nullptr;
    int foundAt = 0;
    for (const auto& [key, value] : map.entries()) {
        const int at = toInt(toNumber(key.view()));
        // Starting foundAt at 0 rules out keys below 1. With keys 1, 3 and 5, a wanted 4 gives 3;
        // with only 3 and 5, a wanted 2 gives null.
        if (at <= foundAt || at > wanted) continue;
        found = value;
        foundAt = at;
    }
    return found;
}

// A listed stat gets its index, another the code of its last character: "k" is 107, which as text
// sorts between "10" and "11".
int orderOf(std::string_view stat) {
    const auto& order = RoleInfo::keyOrderArr;
    const auto place = std::ranges::find(order, stat);
    return place != order.end() ? static_cast<int>(place - order.begin())
                                : text::charCodeAt(stat, text::length(stat) - 1);
}

Value statsOf(const Value& line, int position, int quality) {
    const auto stats = make<List>();
    const Value written = lookUp(lookUp(line, position), fmt::format("q{}", quality));
    for (const auto& [key, val] : Util::formatParams(written).entries()) {
        stats->push(Value::record({{"key", key}, {"val", val}, {"order", orderOf(key.view())}}));
    }
    // Compared as texts, which puts most of the unlisted stats in the middle.
    stats->sort([](const Value& a, const Value& b) { return a["order"].toText() < b["order"].toText(); });
    return stats;
}

Value rollInfo(const Value& row, const Value& effectGroups) {
    const Value info = Value::record();
    for (int slot = 1; slot <= kEffectSlots; ++slot) {
        const std::string key = fmt::format("e{}", slot);
        // The first empty column ends the roll, so a filled `e3` after an empty `e2` is ignored.
        if (!row[key]) break;
        if (const Value effect = Util::getRandomObj(lookUp(effectGroups, row[key])))
            info.set(key, effect["eId"]);
    }
    if (row["dam_type"]) info.set("dam_type", Util::getRandomObj(text::split(row["dam_type"].str(), "|")));
    info.set("q", row["quality"]);
    return info;
}

// Writes into the row it is given: "12" becomes 12, while a name stays text.
void storeNumbersAsNumbers(const Value& row) {
    for (const auto& [column, value] : row.entries()) {
        if (value.isText() && value && !isNaN(value.toNumber())) row.set(column, value.toNumber());
    }
}

/// Takes a column the share `f` of the way to its value at full growth.
void grow(const Value& row, Key column, double f) {
    const double base = row[column].toNumber();
    // Without a `2` column the value stays at its base. Growing from 10 to 30 with f at 0.5 gives
    // 20.
    const double full = row[fmt::format("{}2", column)].numberOr(base);
    if (row[column].isPresent()) row.set(column, base + (full - base) * f);
}

}  // namespace

void RoleInfo::setWuqi(const Value& table) {
    if (table.same(wuqi_)) return;

    wuqi_ = table;
    jobKeyObj_ = indexOf(table);
}

Value RoleInfo::getEquipData(const Value& eobj, std::string_view job) const {
    const Value owned = formatEO(eobj);
    if (!owned) return nullptr;

    const Value row = lookUp(wuqi_, owned["equipId"]);
    const int lv = owned["info"].opt("lv").toInt();
    const int q = owned["info"].opt("q").toInt();
    // Zero means that the item's info gives no level or quality, and matches any row.
    if (row && (lv == 0 || row["level"] == lv) && (q == 0 || row["quality"] == q)) return row;

    // A partner's item knows its position only through the reference.
    const int position = eobj["position"].toInt();
    const std::string wearer =
        position == kAccessoryPosition ? std::string(kAccessoryJob) : jobOr(job, *this);
    const Value jobs = lookUp(jobKeyObj_, groupOf(row));
    Value qualities = lookUp(lookUp(jobs, wearer), position);
    if (!qualities) qualities = lookUp(lookUp(jobs, text::before(wearer, "_")), position);

    // Quality is settled before level. With qualities 1 and 3, a q of 4 takes 3, and then the
    // highest level within it up to lv; other qualities are not searched.
    const Value indexed = atOrBelow(atOrBelow(qualities, q == 0 ? 1 : q), lv == 0 ? 1 : lv);
    return indexed ? indexed : row;
}

// The item's own `lv` wins over the table's level; 1 stands for an absent item or level. A caller
// that has the row passes it as `data` to spare the lookup.
int RoleInfo::getEquipLevel(const Value& eobj, std::string_view job, const Value& data) const {
    if (!eobj) return 1;

    if (const Value lv = formatEO(eobj).opt("info").opt("lv"); lv.isPresent()) return lv.toInt();
    return (data ? data : getEquipData(eobj, job)).opt("level").intOr(1);
}

int RoleInfo::getEquipQuality(const Value& eobj, std::string_view job, const Value& data) const {
    if (!eobj) return 1;

    // Once the item has an info, the table is not asked: no `q` in it means quality 1.
    if (const Value info = formatEO(eobj).opt("info")) return info["q"].intOr(1);
    return (data ? data : getEquipData(eobj, job)).opt("quality").intOr(1);
}

Value RoleInfo::getEquipNumArr(const Value& eobj, std::string_view job, const Value& data) const {
    const Value row = data ? data : getEquipData(eobj, job);
    if (!eobj || !row) return nullptr;

    const int position = row["position"].toInt();
    const int quality = getEquipQuality(eobj, job, row);
    const bool isAccessory = position == kAccessoryPosition;
    // Accessories share a list by group, `e_1` and `e_2`, other items by job, so job "2", position
    // 3 and quality 4 give the key `2_3_4`.
    const std::string owner =
        isAccessory ? fmt::format("{}_{}_{}", groupOf(row), row["e_1"], row["e_2"]) : jobOr(job, *this);
    const std::string cacheKey = fmt::format("{}_{}_{}", owner, position, quality);
    if (Value cached = statLists[cacheKey]) return cached;

    const Value lines = wuqi_.opt("装备数值");
    Value line = lookUp(lines, isAccessory ? row["e_1"] : Value(Util::getJobName(owner)));
    if (!line && !isAccessory) line = lines.opt("战士");

    const Value stats = statsOf(line, position, quality);
    if (isAccessory) {
        for (const Value& stat : lastFirst(statsOf(lookUp(lines, row["e_2"]), position, quality)))
            stats.push(stat);
    }
    if (stats.size() == 0) return nullptr;

    statLists.set(cacheKey, stats);
    return stats;
}

double RoleInfo::getEquipLevelNum(const Value& eobj, const Value& eNumObj, double lv, std::string_view job,
                                  const Value& data) const {
    const double val = eNumObj["val"].toNumber();
    const StatCurve* curve = curveOf(eNumObj["key"].str());
    if (!curve) return val;

    // The attack curve gives a range.
    const Value base = Util::callPlugin(curve->hook, isNaN(lv) ? getEquipLevel(eobj, job, data) : lv);
    const double value = (base.isRecord() ? base["max"] : base).toNumber() * (val / 100);
    return curve->isWhole ? std::ceil(value) : roundHalfUp(value * 100) / 100;
}

Value RoleInfo::getEquipProp2(int position, std::string_view job, int q) const {
    const std::string owner =
        position == kAccessoryPosition ? std::string(kAccessoryJob) : Util::getJobName(jobOr(job, *this));
    for (const Value& row : lastFirst(wuqi_.opt("进阶").opt(owner))) {
        if (row["position"] == position && row["quality"] == q) return Util::formatParams(row["material"]);
    }
    return nullptr;
}

Value RoleInfo::getEquipProp(const Value& eobj, std::string_view job, const Value& data) const {
    const Value row = data ? data : getEquipData(eobj, job);
    return row ? getEquipProp2(row["position"].toInt(), job, getEquipQuality(eobj, job, row)) : nullptr;
}

Value RoleInfo::getPropInfo(std::string_view equipId) const {
    const Value row = wuqi_.opt(equipId);
    if (!row) {
        Log::debug(fmt::format("错误,武器ID:\"{}\"没有在武器表中找到", equipId), Log::ERROR);
        return Value::record();
    }

    Value info;
    if (const Function roll = Util::plugin("getPropInfo")) {
        guard("从插件getPropInfo中获取武器信息数据出错:", [&] { info = roll(row, getFightData()); });
    }
    // The roll from the table steps in when there is no plugin, when it failed or when it returned
    // something other than a record.
    return info.isRecord() ? info : rollInfo(row, wuqi_["effectGroup"]);
}

Value RoleInfo::getExpEquipData(std::string_view id, double exp) const {
    const Value owned = getEquipDataById(id);
    Value row = owned ? lookUp(wuqi_, owned["equipId"]) : nullptr;
    if (!row) return nullptr;

    storeNumbersAsNumbers(row);
    exp = givenOr(exp, owned["exp"].toNumber());
    if (!truthy(exp)) return row;

    // Without the copy, each call would grow the table row further.
    const Value grown = row.deepCopy();
    // With `num` at 200, 50 experience gives 0.25 and 500 is capped at 1.
    const double f = std::min(givenOr(exp / row["num"].toNumber(), 0), 1.0);
    if (row["max_dam"].isPresent()) grow(grown, "min_dam", f);
    for (const Key column : std::initializer_list<Key>{"max_dam", "armor", "def", "btdef"})
        grow(grown, column, f);
    return grown;
}

}  // namespace quorin
