/*
 * Turns rows of gains into toasts in two passes. The first gives each row a kind and adds up the
 * rows of the same kind and id; the second looks up name and quality and shows one toast for each
 * gain, in the order of first appearance. The kind found in the first pass decides which table the
 * second one reads.
 */
#include "tooles/util/GainTips.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"

namespace quorin::Util {
namespace {

constexpr std::string_view kGold = "金币";
constexpr std::string_view kDiamonds = "钻";
constexpr std::string_view kSoulStone = "魂石";
constexpr std::string_view kSoulPrefix = "魂石:";
constexpr std::string_view kEquipmentKind = "装备";
constexpr int kEquipmentType = 2;

enum class Kind { gold, diamonds, item, equipment, soul };

struct Gain {
    Kind kind;
    std::string pid;
    int num;
};

// The order of the tests decides. The fixed names come first, then the marks in the row itself,
// and only a row without marks is looked up, among the items before the equipment, so an id in
// both tables counts as an item.
Kind kindOf(const Value& row) {
    const std::string pid = row.opt("pid").str();
    if (pid == kGold) return Kind::gold;
    if (pid == kDiamonds) return Kind::diamonds;
    if (pid.starts_with(kSoulPrefix) || row.opt("ptype").equalsText(kSoulStone) ||
        row.opt("type").equalsText(kSoulStone))
        return Kind::soul;
    if (row.opt("type") == kEquipmentType || row.opt("ptype").equalsText(kEquipmentKind))
        return Kind::equipment;
    const auto role = RoleInfo::getInstance();
    if (role->prop.opt(Key(pid)).isRecord()) return Kind::item;
    // What the bag does not know as an item, the grant gives as equipment or a soul.
    if (role->wuqi().opt(Key(pid)).isRecord()) return Kind::equipment;
    return Kind::soul;
}

std::string amountTip(std::string_view label, std::string_view colour, int n) {
    return fmt::format("<font color='#ffffff'>{}:</font><font color='#{}'>+{}</font>", label, colour, n);
}

std::string namedTip(std::string_view what, const Value& row, int n) {
    return fmt::format("<font color='#ffffff'>{}:</font><font color='#{}'>{}({}个)</font>", what,
                       getQualityColor(row.opt("quality").str()), row.opt("name").str(), n);
}

/// The toast of a gain, or "" for an id that names nothing.
std::string tipOf(const Gain& gain) {
    const auto role = RoleInfo::getInstance();
    switch (gain.kind) {
        case Kind::gold: return amountTip("钱", "f0d687", gain.num);
        case Kind::diamonds: return amountTip("钻", "f51616", gain.num);
        // kindOf gives this kind only to an id that has a record, so none is tested for here.
        // Equipment can be claimed by a row's mark alone and needs the test.
        case Kind::item: return namedTip("获得道具", role->prop.opt(Key(gain.pid)), gain.num);
        case Kind::equipment: {
            const Value row = role->wuqi().opt(Key(gain.pid));
            return row.isRecord() ? namedTip("获得装备", row, gain.num) : std::string();
        }
        case Kind::soul: {
            // The prefix is cut only for the lookup. `pid` keeps it, so "魂石:a" and a soul row with
            // the plain id "a" are added up apart.
            const std::string_view id = gain.pid.starts_with(kSoulPrefix)
                                            ? std::string_view(gain.pid).substr(kSoulPrefix.size())
                                            : gain.pid;
            const Value row = role->getMosterData(id);
            return row.isRecord() ? namedTip("获得魂石", row, gain.num) : std::string();
        }
    }
    return {};
}

}  // namespace

void tellGains(const Value& rows) {
    std::vector<Gain> gains;
    for (const Value& row : rows.items()) {
        if (!row.isRecord() || row.opt("pid").isAbsent()) continue;
        const Kind kind = kindOf(row);
        const std::string pid = row["pid"].str();
        // An equipment row counts as one piece whatever its `num`, so two rows of the same id make
        // 2. For the other kinds a missing `num` means 1.
        const int num = kind == Kind::equipment ? 1 : row.opt("num").intOr(1);
        if (num <= 0) continue;
        const auto same = std::find_if(gains.begin(), gains.end(), [&](const Gain& gain) {
            return gain.kind == kind && gain.pid == pid;
        });
        // Gold 5, an item and gold 3 become gold 8 and then the item.
        if (same != gains.end()) {
            same->num += num;
        } else {
            gains.push_back({kind, pid, num});
        }
    }
    for (const Gain& gain : gains) {
        const std::string tip = tipOf(gain);
        if (!tip.empty()) showTip(tip);
    }
}

}  // namespace quorin::Util
