/*
 * Chooses or builds the three opponents offered in the partner arena. computeFigures() condenses
 * the player's team into total power, level range, quality range and star counts, and flushItems()
 * scales these into targets for three panels. initItem() then takes a ranked team if it is given
 * one, or else the team cached for that slot, and calls generate() only when the cache has none.
 * Since generate() reads the quality range from figures, computeFigures() has to run before it.
 * formatRankData() turns saved ranked teams into the same fd_ record shape that generate()
 * produces.
 */
#include <cmath>

#include "game/role/RoleInfo.h"
#include "logic/arena/PartnerArena2.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

using C = PartnerArena2;

constexpr double kCacheMs = 3600000;
constexpr int kMembers = 6;
constexpr int kFreshFights = 10;
constexpr int kRedraws = 10;
constexpr double kRedrawShare = 1.2;
constexpr int kEquipment = 5;
constexpr std::string_view kHeroSoul = "主角魂石";

double power(const Value& partner) {
    return Util::callPlugin("getFightingCapacity", partner).toNumber();
}

// Rounds down and turns NaN into 0, so a power or level that could not be computed does not reach
// the integer conversion.
int whole(double n) {
    return std::isnan(n) ? 0 : toInt(std::floor(n));
}

// Works on its own copy and raises only the stars already present: {1:2, 3:1} becomes {1:3, 3:2},
// and no new star level appears.
std::map<int, int> plusOne(std::map<int, int> counts) {
    for (auto& [star, count] : counts) ++count;
    return counts;
}

}  // namespace

// Empties all three slots together, once the hour is over, when forced, or when there is no cache
// yet. Until then a slot keeps its team even if the player's figures change.
void PartnerArena2::renewCatch(bool force) {
    if (force || !catchObj.isRecord() || ZSetTimeout::getNow() >= catchDeadline) {
        catchObj = Value::record();
        catchDeadline = ZSetTimeout::getNow() + kCacheMs;
    }
}

// Counts the first six partners at most. With no partner the figures keep their initial values.
void PartnerArena2::computeFigures() {
    figures = Figures();
    const auto role = RoleInfo::getInstance();
    const Value shown = role->getSoul();
    int minQ = 0;
    int maxQ = 0;
    bool first = true;
    for (const Value& partner : shown.items()) {
        if (figures.rlen >= kMembers) break;
        ++figures.rlen;
        figures.rzl += partner.opt("zl").toNumber();
        const int lv = Util::callPlugin("getLVFromFightData", partner).toInt();
        const int q = role->getMosterData(partner.opt("id").str()).opt("quality").toInt();
        if (first) {
            figures.minLv = figures.maxLv = lv;
            minQ = maxQ = q;
            first = false;
        } else {
            figures.minLv = std::min(figures.minLv, lv);
            figures.maxLv = std::max(figures.maxLv, lv);
            minQ = std::min(minQ, q);
            maxQ = std::max(maxQ, q);
        }
        const int star = partner.opt("star").toInt();
        // A star of 0 or less is counted as 1, the lowest star that generate() hands out.
        ++figures.starCatch[star <= 0 ? 1 : star];
    }
    if (!first) {
        // A team of a single quality would leave only that quality to draw from, so the range is
        // opened downwards: all of quality 3 gives 1 to 3.
        figures.minQ = minQ == maxQ ? 1 : minQ;
        figures.maxQ = maxQ;
    }
}

// Below ten fights all three opponents are generated, at 1.5, 1 and 0.5 times the player's power.
// From then on ranked teams are preferred, and each place without one is filled by a generated
// team.
void PartnerArena2::flushItems() {
    const Figures& f = figures;
    const int fights = SaveLogic::getInstance()->getObject("pfightNum").toInt();
    auto scaled = [&](double factor) { return whole(f.rzl * factor); };
    auto lvLow = [&](double factor) { return whole(f.minLv * factor); };
    auto lvHigh = [&](double factor) { return whole(f.maxLv * factor); };
    if (fights < kFreshFights) {
        initItem("item1", 0, scaled(1.5), lvLow(1.5), lvHigh(1.5), plusOne(f.starCatch), {}, f.rlen + 3);
        initItem("item2", 1, scaled(1), lvLow(1), lvHigh(1), f.starCatch, {}, f.rlen + 2);
        initItem("item3", 2, scaled(0.5), lvLow(0.5), lvHigh(0.5), f.starCatch, {}, f.rlen + 1);
        return;
    }
    // Opponents already picked are kept, so a repeated call shows the same ones instead of drawing
    // further entries from data.
    if (data1.isPresent()) {
        initItem("item1", 0, 0, 0, 0, {}, data1);
    } else if (data.size() > 0) {
        // The best above the player, one at random between, and the nearest below.
        data1 = data[0].opt("opponent");
        // Once the first entry is out, last is the index of the final one left. With five entries
        // four remain: last is 3, the random pick falls on 0 to 2, and entry 3 becomes data3. With
        // only two entries nothing lies between, and a single entry leaves both other places
        // without a new pick.
        data.peek<List>()->removeAt(0);
        const int last = data.size() - 1;
        if (last > 0) randData = data[toInt(Util::getRandom() * last)].opt("opponent");
        if (data.size() > 0) {
            data3 = data[last].opt("opponent");
            data.peek<List>()->removeAt(last);
        }
        initItem("item1", 0, 0, 0, 0, {}, data1);
    } else {
        initItem("item1", 0, scaled(2), lvLow(2), lvHigh(2), plusOne(f.starCatch));
        initItem("item2", 1, scaled(1.5), lvLow(1.5), lvHigh(1.5), f.starCatch);
        initItem("item3", 2, scaled(1), lvLow(1), lvHigh(1), f.starCatch);
        return;
    }
    if (randData.isPresent()) {
        initItem("item2", 1, 0, 0, 0, {}, randData);
    } else {
        initItem("item2", 1, scaled(1.5), lvLow(1.5), lvHigh(1.5), f.starCatch);
    }
    if (data3.isPresent()) {
        initItem("item3", 2, 0, 0, 0, {}, data3);
    } else {
        initItem("item3", 2, scaled(1), lvLow(1), lvHigh(1), f.starCatch);
    }
}

void PartnerArena2::initItem(std::string_view panelName, int slot, double target, int minLv, int maxLv,
                             const std::map<int, int>& starCounts, const Value& record, int memberLimit) {
    renewCatch();
    Value opponent = record;
    // A ranked record bypasses the cache. A cached team is used whatever target and levels are
    // passed now, since those matter only when the slot is empty.
    if (!opponent.isRecord()) {
        opponent = catchObj.opt(Key(std::to_string(slot)));
        if (!opponent.isRecord()) {
            opponent = generate(target, minLv, maxLv, starCounts, memberLimit);
            catchObj.set(Key(std::to_string(slot)), opponent);
        }
    }
    const auto item = panel(panelName);
    // Without the panel the rewards are still written into the opponent.
    if (!item) return offers(opponent);
    guard("PartnerArena2.item:", [&] { fillOpponent(item, opponent); });
}

// Writes both rewards into the opponent record. The ratio is 0.5 for an opponent as strong as the
// player, giving addNum 50 and a ryb halfway between least and most, rounded up. One of twice the
// power reaches 100 and the full maximum, and a stronger one goes beyond it. With no power of
// one's own both are 0.
void PartnerArena2::offers(const Value& opponent) const {
    int addNum = 0;
    int ryb = 0;
    if (selfZL > 0) {
        const double ratio = opponent.opt("zl").toNumber() / (2 * selfZL);
        const double most = Util::staticObj.opt("伙伴竞技场奖励最大").toInt();
        const double least = Util::staticObj.opt("伙伴竞技场奖励最小").toInt();
        addNum = whole(100 * ratio);
        ryb = toInt(std::ceil((most - least) * ratio + least));
    }
    opponent.set("addNum", addNum);
    opponent.set("ryb", ryb);
}

// Draws one member and takes it out of the caller's pool, so the same entry cannot come up twice
// in a team, not even after a redraw. Gives null once the pool is empty.
Value PartnerArena2::initData(const Value& pool, int minLv, int maxLv) {
    if (pool.size() == 0) return nullptr;
    const int at = std::min(pool.size() - 1, toInt(Util::getRandom() * pool.size()));
    const Value type = pool[at];
    pool.peek<List>()->removeAt(at);
    int low = std::max(minLv, 1);
    const int high = std::max(maxLv, 1);
    // Equal bounds would give every member the same level, so the lower one is halved: 10 and 10
    // become 5 and 10. At 1 and 1 the rounding up keeps it at 1.
    if (low == high) low = toInt(std::ceil(high * 0.5));
    const int lv = std::max(1, low + whole((high - low) * Util::getRandom()));
    const Value equipment = Value::record();
    for (int k = 1; k <= kEquipment; ++k) {
        equipment.set(Key(std::to_string(k)), Value::record({{"position", k}, {"lv", lv}}));
    }
    return Value::record({{"id", type.opt("id")},
                          {"lv", lv},
                          {"group", "-1"},
                          {"info", Value::record({{"eo", equipment}})},
                          {"star", 1}});
}

// Adds members until the target power or the member limit is reached. The star counts come by
// value, so spending them here leaves the player's figures intact.
Value PartnerArena2::generate(double target, int minLv, int maxLv, std::map<int, int> starCounts,
                              int memberLimit) {
    const Value team = Value::record({{"name", GameUtil::getRandName("伙伴竞技场")}});
    const Value pool = Value::list();
    for (const Value& row : RoleInfo::getInstance()->getAllSoulArr().items()) {
        if (row.opt("name").view() == kHeroSoul || row.opt("id").view() == kHeroSoul) continue;
        const int q = row.opt("quality").toInt();
        // Both ends of the quality range count, and the hero's own soul is left out before this.
        if (q >= figures.minQ && q <= figures.maxQ) pool.push(row);
    }
    const int limit = std::min(memberLimit, kMembers);
    double total = 0;
    int redraws = 0;
    bool isRedrawing = false;
    double lastPower = 0;
    for (int k = 1; k <= kMembers; ++k) {
        const Value member = initData(pool, minLv, maxLv);
        // A pool that runs out ends the team where it is. The member that was to be drawn again stays when
        // it is the first: a team without one would be beaten before the fight begins, and pay for it.
        if (member.isAbsent()) {
            if (isRedrawing && k > 1) team.remove(Key("fd_" + std::to_string(k)));
            if (isRedrawing && k == 1) total += lastPower;
            break;
        }
        isRedrawing = false;
        int star = 1;
        // The highest star still left is given out first; when all are spent the member gets 1. It
        // has to be set before power() is asked, so that the plugin rates the finished record.
        for (int s = 5; s >= 1; --s) {
            if (starCounts[s] > 0) {
                --starCounts[s];
                star = s;
                break;
            }
        }
        member.set("star", star);
        team.set(Key("fd_" + std::to_string(k)), member);
        const double memberPower = power(member);
        lastPower = std::isnan(memberPower) ? 0 : memberPower;
        total += lastPower;
        // A member that lifts the total to 1.2 times the target is drawn again, at most ten times
        // per team. With target 1000 and 700 so far, a member of 600 makes 1300, so the total goes
        // back to 700 and another is drawn.
        if (total >= kRedrawShare * target && redraws < kRedraws) {
            total -= lastPower;
            ++redraws;
            isRedrawing = true;
            // Stepping back cancels the loop's own increment, so the new draw overwrites the same
            // fd_ slot.
            --k;
            continue;
        }
        // After any redraw the next member that is kept ends the team, even below the target: 700
        // plus 350 stops at 1050, and so would 700 plus 100 at 800.
        if (total >= target || k >= limit || redraws > 0) break;
    }
    team.set("zl", total);
    return team;
}

// Takes JSON text or a value already parsed. Text that does not parse, a missing team or a single
// member that is not a record rejects the whole entry with an empty value.
Value PartnerArena2::formatRankData(const Value& text) {
    Value saved;
    try {
        saved = text.isText() ? json::parse(text.str()) : text;
    } catch (const std::exception& error) {
        Log::debug(std::string("PartnerArena2: a ranked team that does not read: ") + error.what());
        return {};
    }
    const Value team = saved.opt("team");
    if (!saved.isRecord() || !team.isRecord()) return {};
    for (const Value& member : team.items()) {
        if (!member.isRecord()) return {};
    }
    std::string name = saved.opt("name").str();
    // Ranks saved before their role was named carry its placeholder, which reads as no name.
    if (name.starts_with(Util::emptyName)) name.clear();
    const Value opponent = Value::record({{"name", name}});
    double total = 0;
    for (const auto& [slot, member] : team.entries()) {
        // The saved slot "1" becomes "fd_1", the key form used by generated teams.
        opponent.set(Key("fd_" + slot.str()), member);
        const double memberPower = power(member);
        total += std::isnan(memberPower) ? 0 : memberPower;
    }
    // The total is computed anew from the members instead of being read from the save; a member
    // whose power is NaN adds 0.
    opponent.set("zl", total);
    return opponent;
}

}  // namespace quorin
