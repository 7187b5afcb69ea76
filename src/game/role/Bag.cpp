/*
 * Keeps the role's items: their stacks, buying and selling, the granting of rewards, and the small
 * bag that is taken into fights. Purchases and sales do not change the stacks themselves; they
 * check the trade, build a request and pass it to `receFromServer`, and `settleItemSale` later
 * takes a sold number off its stack. The fight bag lives in the stage switcher's store instead, so
 * each change to it is written back there and then announced.
 */
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "game/role/Trades.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kDiamondId = "钻";
constexpr std::string_view kGoldId = "金币";
/// The fight bag's key in the stage switcher's fight-object store.
constexpr Key kFightBagKey = "equipItem";
constexpr int kItemSlots = 4;

void storeFightBag(const Value& bag) {
    Util::callPlugin("setFightObj", kFightBagKey, bag, true);
}

/// 0 when it is in none.
int slotOf(const Value& bag, std::string_view itemId) {
    // Slots count from 1, which leaves 0 free to mean that no slot was found.
    for (int slot = 1; slot <= kItemSlots; ++slot) {
        if (bag[slot].opt("itemId").maybeText() == itemId) return slot;
    }
    return 0;
}

int freeSlot(const Value& bag) {
    for (int slot = 1; slot <= kItemSlots; ++slot) {
        if (!bag[slot]) return slot;
    }
    return 0;
}

bool isForFights(const Value& row) {
    return row.opt("type") == 4 || row.opt("type") == 5;
}

/// Reports a trade of items that is not free, and completes its request record.
Value itemTrade(Key event, const Value& request, std::string_view itemId, int num, const Price& price) {
    // Free items, such as those from `grant`, go unreported.
    if (price.amount != 0) {
        Util::saveSDK(event, Value::record({{"itemId", itemId}, {"num", num}, {"money", price.amount}}));
    }
    request.set("itemId", itemId);
    request.set("num", num);
    return request;
}

void grant(RoleInfo& role, const Value& reward) {
    const std::string pid = reward["pid"].str();
    const int num = reward["num"].toInt();
    // Either the prefix of the id or the reward's type marks a soul stone. Marked rewards skip the
    // item and equipment tables, so an id that also occurs there still ends up as a soul.
    const bool isSoulStone = pid.starts_with("魂石:") || reward["ptype"] == "魂石";

    if (pid == kDiamondId) {
        role.modifyDiamond(num);
    } else if (pid == kGoldId) {
        role.modifyGold(num);
    } else if (!isSoulStone && role.prop.opt(pid)) {
        // The price of 0 sends the reward through the ordinary purchase.
        role.buyItem(pid, num, 0);
    } else if (!isSoulStone && role.wuqi().opt(pid)) {
        role.buyEquip(pid, nullptr, 0);
    } else if (isSoulStone || role.getMosterData(pid)) {
        role.addSoulNum(pid, num);
    } else {
        Log::debug("获得未知道具，道具ID:" + pid, Log::ERROR);
    }
}

}  // namespace

Value RoleInfo::item() const {
    // Made at first use. Callers get the list itself, so pushing to or removing from the result
    // changes the role's items.
    if (!item_) item_ = Value::list();
    return item_;
}

int RoleInfo::getItemNum(std::string_view itemId) const {
    return role::findLast(item(), "itemId", itemId).opt("num").toInt();
}

void RoleInfo::addItem(std::string_view itemId, int num) {
    role::reportEachPiece("获得道具", itemId, num);
    // An item that is already owned grows its stack; only a new one adds an entry.
    if (const Value stack = role::findLast(item(), "itemId", itemId)) {
        stack.set("num", role::countAfter(stack["num"], num));
    } else {
        item().push(Value::record({{"itemId", itemId}, {"num", num}}));
    }
    saveProp();
    announce(EVENT_MODIFY_PROP);
}

int RoleInfo::buyItem(std::string_view itemId, int num, double money, bool isDiamond) {
    // Boxes and reward rows grant currencies through here, so these two are free whatever the price.
    if (itemId == kDiamondId) {
        // Returns before the table lookup and the price, so a currency needs no item row.
        modifyDiamond(num, true, "开宝箱获得钻石");
        return kDone;
    }
    if (itemId == kGoldId) {
        modifyGold(num, true, "开宝箱获得金币");
        return kDone;
    }

    const Value row = prop.opt(itemId);
    if (!row) return kUnknown;
    const Price price = Price::toBuy(row, num, money, isDiamond);
    if (!price.isAffordableFor(*this)) return kRefused;

    // The request goes out with an agreed reply, so no outside answer is awaited. The gold and the
    // stack are not touched in this method.
    receFromServer(role::agreed(), {},
                   itemTrade("购买道具", price.request("buyItem", *this), itemId, num, price));
    return kDone;
}

int RoleInfo::sellItem(std::string_view itemId, int num, double money, bool) {
    const Value stack = role::findLast(item(), "itemId", itemId);
    if (!stack) return kUnknown;
    // Asking for more than the stack holds refuses the whole sale; it is not cut down to what is
    // there.
    if (stack["num"].toInt() < num) return kRefused;

    const Price price = Price::toSell(prop.opt(itemId), num, money);
    receFromServer(role::agreed(), {},
                   itemTrade("卖出道具", price.request("sell", *this), itemId, num, price));
    return kDone;
}

void RoleInfo::settleItemSale(const Value& request) {
    const std::string itemId = request["itemId"].str();
    const int num = request["num"].toInt();
    if (const Value stack = role::findLast(item(), "itemId", itemId)) {
        stack.set("num", stack["num"].toInt() - request["num"].toNumber());
        // An emptied stack leaves the list, so it no longer counts as an entry: selling 3 of 5
        // keeps a stack of 2, selling all 5 removes it.
        if (stack["num"].toNumber() <= 0) item().peek<List>()->remove(stack);
    }
    role::reportEachPiece("消耗道具", itemId, num);
    announce(EVENT_MODIFY_PROP);
    saveProp();
}

int RoleInfo::getPropNum() const {
    // Counts entries, not pieces: a stack is one whatever its `num`, and equipment counts only at
    // position 0. Three stacks and two such pieces give 5.
    int entries = item().size();
    for (const Value& owned : equip_.items()) entries += owned["position"].toInt() == 0;
    return entries;
}

void RoleInfo::getParr(const Value& parr) {
    for (const Value& reward : lastFirst(parr)) {
        // Rewards without a `pid` are skipped.
        if (reward.opt("pid").isPresent()) grant(*this, reward);
    }
}

void RoleInfo::getPropGroup(std::string_view groupName, const Function& retFun, const Value& cs) {
    const auto assets = ZAssetManager::getInstance();
    // The callback captures copies of `retFun` and `cs`, because it may run after this call has
    // returned.
    assets->addLoadPath(Util::tablePath(fmt::format("wpdlb/{}.jobj", PinYinUtil::toPinyin(groupName))),
                        [retFun, cs](const Value& table) { guardQuietly([&] { retFun(table, cs); }); });
    assets->loadStart();
}

Value RoleInfo::getEquipItem() const {
    if (Value stored = Util::callPlugin("getFightObj", kFightBagKey)) return stored;

    const Value bag = Value::record();
    // The new bag is stored at once, so the next call finds this record instead of making another.
    storeFightBag(bag);
    return bag;
}

void RoleInfo::setEquipItem(std::string_view itemId, int p, bool isShowTip) {
    // Only items of type 4 or 5 may go in, and each only once, whichever slot is asked for.
    if (!isForFights(prop.opt(itemId)) || isEquipItem(itemId)) return;

    const Value bag = getEquipItem();
    // A given slot is used even if it is taken, and its item is replaced. With 0 the first free
    // one is chosen: if 1 and 2 are full, slot 3.
    const int slot = p != 0 ? p : freeSlot(bag);
    if (slot == 0) {
        if (isShowTip) Util::showTip("战斗背包已经满了，请先卸下一些再进行装备");
        return;
    }
    bag.put(slot, Value::record({{"itemId", itemId}}));
    storeFightBag(bag);
    announce(EVENT_DATA_CHANGE);
}

void RoleInfo::unEquipItemNum(int p) {
    // `slotOf` answers 0 for an item that is not in the bag, so taking out such an item ends here.
    if (p == 0) return;
    const Value bag = getEquipItem();
    // An empty slot changes nothing, so nothing is stored or announced.
    if (!bag[p]) return;

    bag.remove(std::to_string(p));
    storeFightBag(bag);
    announce(EVENT_DATA_CHANGE);
}

void RoleInfo::unEquipItem(std::string_view itemId) {
    unEquipItemNum(slotOf(getEquipItem(), itemId));
}

bool RoleInfo::isEquipItem(std::string_view itemId) const {
    return slotOf(getEquipItem(), itemId) != 0;
}

}  // namespace quorin
