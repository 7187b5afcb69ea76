/*
 * Turns the settings, the map row and a scene's stored record into the times, costs and pay of a
 * dispatch, and keeps no state between calls. errandOf() turns the squad's power ratio into a
 * duration and a share, and that share then scales the pay, opens the boxes and sets the chance of
 * drops to stay. A claim takes two steps: drawRewards() rolls the loot without touching the
 * player, and grant() hands out that same result. Since drops are random, a second draw would give
 * something else than the first.
 */
#include "kiv/dispatch/PaiqianLogic.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

namespace quorin::PaiqianLogic {
namespace {

constexpr int kDefaultPerDay = 2;
constexpr double kDefaultPerHour = 10;
// 6 hours, as 6 * 60 * 60 * 1000.
constexpr double kDefaultLongestMs = 21600000;
constexpr double kMinuteMs = 60000;
constexpr double kMinutesPerHour = 60;
/// The required power is that of three hard enemies.
constexpr int kRequiredTimes = 3;
constexpr int kHard = 2;
/// The base of the pay is three stages' worth.
constexpr double kStages = 3;
constexpr int kDropSlots = 5;
constexpr std::string_view kSlotName = "外部库_UIBag_道具框_i";
constexpr int kCurrencyType = 3;
constexpr int kEquipmentType = 2;
// Relative, so it grows with the amount: 198.00000000000003 shrinks to about 197.9999999998 and
// rounds up to 198, while 198.001 still gives 199.
constexpr double kRoundingSlack = 1e-12;

// The getters of price and times take NaN from here as "not set" and put their default in its
// place.
double staticNumber(Key key) {
    return Util::staticObj.opt(key).toNumber();
}

// The hook is asked for the amount at the row's level. NaN becomes 0 here, before it can spread
// through the products built on it.
double base(Key hook, const Value& row) {
    const double amount = Util::callPlugin(hook, row.opt("lv").toInt()).toNumber();
    return std::isnan(amount) ? 0 : amount;
}

int64_t roundUp(double amount) {
    // The negated comparison catches NaN along with zero and negative amounts, so the result is at
    // least 0.
    if (!(amount > 0)) return 0;
    // As a double the limit becomes 2^63, one more than an int64_t holds, so the cast below is
    // reached only by amounts that fit.
    if (amount >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
        return std::numeric_limits<int64_t>::max();
    }
    // A product such as 198.00000000000003 is 198 to a designer.
    return static_cast<int64_t>(std::ceil(amount * (1 - kRoundingSlack)));
}

double clampShare(double share) {
    if (std::isnan(share)) return 0;
    return std::min(share, 1.0);
}

Value starContext(int star) {
    return Value::record({{"difficult", star}});
}

bool isCurrency(const Value& entry) {
    return entry.opt("type") == kCurrencyType;
}

/// Draws a drop text as copies, so that adding to an entry leaves the tables' own rows alone.
Value drawCopies(std::string_view names, const Value& context) {
    const Value drawn = Util::getPropByStr(names, context);
    const Value copies = Value::list();
    for (const Value& entry : drawn.items()) copies.push(entry.deepCopy());
    return copies;
}

// Matches by `pid` alone and adds the numbers up: a list of A 2 with A 3 and B 1 drawn ends as A 5
// and B 1. The drawn entries are pushed as they are and may be changed by later merges, so they
// must be copies.
void mergeInto(const Value& list, const Value& drawn) {
    for (const Value& entry : drawn.items()) {
        bool isMerged = false;
        for (const Value& held : list.items()) {
            if (!held["pid"].equals(entry["pid"])) continue;
            held.set("num", held.opt("num").toNumber() + entry.opt("num").toNumber());
            isMerged = true;
            break;
        }
        if (!isMerged) list.push(entry);
    }
}

/// Each entry stays with the share as its chance, until only one is left.
void thin(const Value& list, double share) {
    if (list.size() <= 1) return;
    // The loop below stops at the last entry left, which without the shuffle would favour the
    // front of the list.
    Util::randomizeArray(list);
    const auto items = list.as<List>();
    // Whole percent, cut off: a share of 0.456 gives 45.
    const int chance = toInt(std::trunc(share * 100));
    // Runs from the end, so that removing an entry does not shift those still to be visited.
    for (int i = items->size() - 1; i >= 0 && items->size() > 1; --i) {
        if (!Util::randomProbability(chance)) items->removeAt(i);
    }
}

/// Adds a currency entry to the pay; false for an entry that is no currency.
void addCurrency(Rewards& rewards, const Value& entry) {
    const std::string pid = entry["pid"].str();
    const Value num = entry.opt("num");
    if (pid == "钻") {
        rewards.diamonds += roundUp(num.toNumber());
        return;
    }
    // Any other currency adds nothing here, and drawRewards() takes its entry off the list all the
    // same.
    if (pid != "金币" && pid != "经验") return;
    int64_t& target = pid == "金币" ? rewards.gold : rewards.exp;
    // A plain number is the amount itself, cut to its whole part. Drawn gold and experience go in
    // without the share, which has scaled only the base pay.
    if (num.isNumber()) {
        target += static_cast<int64_t>(std::trunc(std::isnan(num.toNumber()) ? 0 : num.toNumber()));
        return;
    }
    // Other values of `num` are read as parameters: their `lv` picks the level whose gold or
    // experience the hook returns. Without `lv` nothing is added.
    const Value params = Util::formatParams(num);
    if (!params.opt("lv").isPresent()) return;
    const int level = params["lv"].toInt();
    target += static_cast<int64_t>(
        std::trunc(Util::callPlugin(pid == "金币" ? "getLVOutMoney" : "getLVOutEXP", level).toNumber()));
}

/// The definition of a granted entry: equipment for a drop of type 2, else an item, else equipment.
Value definitionOf(const Value& entry, bool& isEquipment) {
    const auto role = RoleInfo::getInstance();
    const Text pid = entry["pid"].toKey();
    isEquipment = entry.opt("type") == kEquipmentType;
    if (isEquipment) return role->wuqi().opt(pid);
    if (const Value item = role->prop.opt(pid)) return item;
    // The flag has to change together with the table, as grant() chooses between buyEquip() and
    // buyItem() by it.
    isEquipment = true;
    return role->wuqi().opt(pid);
}

}  // namespace

int maxPerDay() {
    const int most = toInt(staticNumber("每天最大派遣次数"));
    return most > 0 ? most : kDefaultPerDay;
}

// Only a missing number brings the default in; a configured 0 stands and makes speedUpCost() come
// out as 0.
double speedUpPerHour() {
    const double perHour = staticNumber("派遣加速每小时消耗钻石");
    return std::isnan(perHour) ? kDefaultPerHour : perHour;
}

double longestMs() {
    const double longest = staticNumber("派遣最长时间");
    return std::isnan(longest) ? kDefaultLongestMs : longest;
}

// Without a setting of its own it is half the longest, so 3 hours when that is at its default of
// 6.
double shortestMs() {
    const double shortest = staticNumber("派遣最短时间");
    return std::isnan(shortest) ? longestMs() / 2 : shortest;
}

Value sceneRow(const Value& sceneID) {
    if (sceneID.isAbsent()) return {};
    const Value row = ZAssetManager::getInstance()->getLibObj("ditupeizhibiao.jobj").opt(sceneID.toKey());
    return row.isRecord() ? row : Value();
}

Value readAll() {
    const Value all = SaveLogic::getInstance()->readFromSql(kRecordKey);
    return all.isRecord() ? all : Value::record();
}

bool hasTimeout(const Value& record) {
    return record.isRecord() && record.opt("timeout").isPresent();
}

// The end itself no longer counts as running: with a timeout of 1000 the errand runs at 999 and is
// done at 1000.
bool isRunning(const Value& record, double now) {
    return hasTimeout(record) && now < record["timeout"].toNumber();
}

bool isDone(const Value& record, double now) {
    return hasTimeout(record) && !isRunning(record, now);
}

// The stored `num` holds only while `numTimeout` lies ahead. After that it reads as 0 here,
// although the record still carries the old count until the next dispatch rewrites it.
int countedToday(const Value& record, double now) {
    if (!record.isRecord() || !(now < record.opt("numTimeout").toNumber())) return 0;
    return record.opt("num").toInt();
}

// The enemy is made from the level alone, so the star rating of a scene does not change the power
// it asks for.
int requiredPower(const Value& row) {
    const Value enemy = Value::record({{"lv", row.opt("lv").toInt()}});
    return toInt(kRequiredTimes * Util::callPlugin("getFightingCapacity", enemy, kHard).toNumber());
}

// Cutting before the share can make this lower than gold(): a base of 3.5 with scale 1, star 1 and
// share 0.5 gives 10.5, cut to 10, then 5, where gold() rounds 5.25 up to 6.
int64_t rowGold(const Value& row, int star, double share) {
    const double whole = std::trunc(base("getLVOutMoney", row) * kStages * Util::getMoneyScale * star);
    return roundUp(whole * clampShare(share));
}

int64_t rowExp(const Value& row, int star, double share) {
    const double whole = std::trunc(base("getLVOutEXP", row) * kStages * Util::getExpScale * star);
    return roundUp(whole * clampShare(share));
}

int64_t gold(const Value& row, int star, double share) {
    return roundUp(base("getLVOutMoney", row) * kStages * Util::getMoneyScale * clampShare(share) * star);
}

int64_t exp(const Value& row, int star, double share) {
    return roundUp(base("getLVOutEXP", row) * kStages * Util::getExpScale * clampShare(share) * star);
}

Errand errandOf(double ratio) {
    const double longest = longestMs();
    const double shortest = shortestMs();
    if (std::isnan(ratio) || ratio <= 1) return {longest, std::isnan(ratio) ? 0 : ratio};
    if (ratio >= 2) return {shortest, 1};
    return {longest - (longest - shortest) * (ratio - 1), 1};
}

// At 10 diamonds per hour, 90 minutes left cost 15 and a single minute costs 1. Nothing left costs
// 0.
int64_t speedUpCost(double leftMs) {
    return roundUp(leftMs / kMinuteMs * (speedUpPerHour() / kMinutesPerHour));
}

Value previewDrops(const Value& row, int star) {
    const Value drops = Value::list();
    const Value names = row.opt("rewardpaPQ");
    if (names.isAbsent()) return drops;
    const Value context = starContext(star);
    const auto assets = ZAssetManager::getInstance();
    const std::vector<std::string> tables = text::split(names.str(), "|");
    // Walks the tables from the last because fillDropSlots() reads the list from its end, which
    // puts the first table's drops into the first slots. A drop found in several tables keeps the
    // place its last table gave it.
    for (auto name = tables.rbegin(); name != tables.rend(); ++name) {
        if (text::trimmedView(*name).empty()) continue;
        const Value table =
            assets->readJson(Util::tablePath("wpdlb/" + PinYinUtil::toPinyin(*name) + ".jobj"));
        for (const Value& drop : lastFirst(table)) {
            if (!drop.isRecord() || drop.opt("pid").isAbsent()) continue;
            if (!GameUtil::checkCon(drop.opt("con"), {}, true, {}, context)) continue;
            bool isListed = false;
            for (const Value& listed : drops.items()) {
                isListed = isListed ||
                           (listed["pid"].equals(drop["pid"]) && listed.opt("type").equals(drop.opt("type")));
            }
            if (!isListed && !isCurrency(drop)) drops.push(drop);
        }
    }
    return drops;
}

Ref<DisplayObject> dropSlot(const Ref<DisplayObject>& holder, int n) {
    return findChild(holder, fmt::format("items/{}{}", kSlotName, n));
}

void fillDropSlots(const Ref<DisplayObject>& holder, const Value& drops) {
    // Every slot is emptied first, including those that a short list won't reach, so no picture or
    // `obj` of an earlier fill stays behind.
    for (int n = 1; n <= kDropSlots; ++n) {
        const auto slot = dropSlot(holder, n).as<ZClip>();
        if (!slot) continue;
        slot->obj = nullptr;
        for (const char* frame : {"品质", "品质背景"}) GameUtil::formatQ(findChild<Sprite>(slot, frame), 0);
        if (const auto badge = findChild(slot, "魂石")) badge->setVisible(false);
        if (findChild(slot, "num_txt")) setChildText(slot, "num_txt", "");
        if (const auto picture = findChild(slot, "ico")) slot->removeChild(picture, /*dispose=*/true);
    }
    int n = 1;
    // Of 7 drops, numbers 6 down to 2 are shown. A slot that the layout lacks still uses up its
    // drop.
    for (int i = drops.size() - 1; i >= 0 && n <= kDropSlots; --i, ++n) {
        const auto slot = dropSlot(holder, n).as<ZClip>();
        if (!slot) continue;
        const Value drop = drops[i];
        GameUtil::formatPropIco(slot, drop["pid"].str(), drop.opt("num").isNumber() ? drop["num"] : Value());
    }
}

Rewards drawRewards(const Value& row, int star, double share) {
    share = clampShare(share);
    Rewards rewards;
    rewards.gold = gold(row, star, share);
    rewards.exp = exp(row, star, share);
    const Value list = drawCopies(row.opt("rewardpaPQ").str(), starContext(star));
    const std::vector<std::string> boxes = text::split(row.opt("rewardpa2").str(), ";");
    // A share of 0.6 opens the boxes at 0.2 and 0.5 but not the one at 1. Scenes may name fewer
    // boxes than there are shares, and a blank one is skipped.
    for (size_t i = 0; i < std::size(kBoxShares) && i < boxes.size(); ++i) {
        if (share >= kBoxShares[i] && !text::trimmedView(boxes[i]).empty())
            // The boxes are drawn as their preview on the picker draws them, without the star.
            mergeInto(list, drawCopies(boxes[i], nullptr));
    }
    // Comes after the merge, so box contents face the same chance as the scene's drops, and before
    // the currencies are taken out, so a drawn currency can be lost too. The base gold and
    // experience are not affected.
    thin(list, share);
    const auto items = list.as<List>();
    for (int i = items->size() - 1; i >= 0; --i) {
        const Value entry = items->at(i);
        if (!isCurrency(entry)) continue;
        addCurrency(rewards, entry);
        items->removeAt(i);
    }
    rewards.items = list;
    return rewards;
}

int64_t grant(const Rewards& rewards, double share, const Value& ids) {
    const auto role = RoleInfo::getInstance();
    for (const Value& entry : lastFirst(rewards.items)) {
        bool isEquipment = false;
        const Value definition = definitionOf(entry, isEquipment);
        // An entry found in neither table is skipped, and the rest are still granted.
        if (!definition.isRecord()) continue;
        const std::string pid = entry["pid"].str();
        const int num = entry.opt("num").intOr(1);
        if (isEquipment) {
            for (int i = 0; i < num; ++i) role->buyEquip(pid, {}, 0);
        } else {
            role->buyItem(pid, num, 0);
        }
    }
    int64_t diamonds = 0;
    // Caps the amount at the largest int, where a bare cast would change its value.
    const auto toIntClamped = [](int64_t amount) {
        return static_cast<int>(std::min<int64_t>(amount, std::numeric_limits<int>::max()));
    };
    if (rewards.diamonds != 0) {
        // The share is applied to the drawn diamonds only now: 7 at a share of 0.5 become 3.5 and
        // are granted as 4. The result is what the caller gets back, not `rewards.diamonds`.
        diamonds = roundUp(static_cast<double>(rewards.diamonds) * clampShare(share));
        role->modifyDiamond(toIntClamped(diamonds), true, "派遣获得钻石");
    }
    if (rewards.gold != 0) role->modifyGold(toIntClamped(rewards.gold), true, "派遣获得金币");
    if (rewards.exp != 0) {
        // Each partner gets the full experience; it is not split among them.
        for (const Value& id : ids.items()) role->addSoulExp(id.str(), static_cast<double>(rewards.exp));
    }
    return diamonds;
}

std::string durationText(double ms) {
    return Util::getTimeToString(ms);
}

}  // namespace quorin::PaiqianLogic
