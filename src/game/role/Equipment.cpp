/*
 * Keeps the items a player owns in step with the places where they are worn. The list equip_ holds
 * the item records; one worn by the hero carries a `position` and is itself held in equipObj,
 * while one worn by a partner carries a `soulId` and is named by a reference in that partner's
 * `info.eo`. Both sides must change together, so setEquip checks the wearer, empties the position
 * with takeOff, fills it with putOn and then saves. buyEquip and sellEquip pass a request to
 * receFromServer; the list changes in settleEquipPurchase and settleEquipSale.
 */
#include "game/connserver/HttpConnect.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "game/role/Trades.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Position to {position, id}; in old saves an entry is the bare id.
Value slotsOf(const Value& soul) {
    return soul.opt("info").opt("eo");
}

std::string idInSlot(const Value& slot) {
    return (slot.isText() ? slot : slot.opt("id")).str();
}

/// The partner whose mark an item carries, or null.
Value partnerOf(const RoleInfo& role, const Value& owned) {
    return role::findLast(role.getSoulArr(), "id", owned["soulId"].str());
}

/// Takes an item out of the slots of the partner whose mark it carries.
void releaseFromPartner(RoleInfo& role, const Value& owned) {
    const Value soul = partnerOf(role, owned);
    for (const auto& [position, slot] : slotsOf(soul).entries()) {
        if (idInSlot(slot) != owned["id"].str()) continue;

        slotsOf(soul).remove(position);
        role.saveSoul(soul);
    }
}

/// Gives the live entry of a partner, ready to hold equipment. Screens also hand in copies, which are made
/// to share its `info`.
Value readyToWear(const RoleInfo& role, const Value& who) {
    const Value live = role::findLast(role.getSoulArr(), "id", who["id"].str());
    Value soul = live ? live : who;
    const Value info = role::branch(soul, "info");
    if (info["exp"].isAbsent()) info.set("exp", 0);
    who.set("info", info);
    return soul;
}

/// Shows the tip when the item is beyond its wearer.
bool isBeyond(const RoleInfo& role, const Value& owned, const Value& soul) {
    const int level =
        soul ? role.getLevelInfoFromExp(soul["info"]["exp"].toNumber()).opt("lv").intOr(1) : role.level();
    // An equal level is enough: a level 10 wearer may take a level 10 item but not a level 11 one.
    if (level >= role.getEquipLevel(owned)) return false;

    Util::showTip(soul ? "装备等级高于伙伴等级，无法装备:(" : "装备等级高于角色等级，无法装备:(");
    return true;
}

/// Empties a position of a partner or of the hero. True when that has changed an item.
bool takeOff(RoleInfo& role, int position, const Value& soul) {
    // Hero slots hold whole item records and partner slots hold references; idInSlot reads the id
    // from either.
    const Value slots = soul ? role::branch(soul["info"], "eo") : role.equipObj;
    const Value worn = role.getEquipDataById(idInSlot(slots[position]));
    slots.remove(std::to_string(position));
    // Has to come before the loop below, which removes the `soulId` that partnerOf searches by.
    if (worn && !soul) releaseFromPartner(role, worn);

    bool isChanged = false;
    for (const Value& owned : role.equip().items()) {
        // Also catches an item that still names this position for the same wearer though the slot
        // held another.
        const bool claimsPosition = owned["soulId"] == soul.opt("id") && owned["position"] == position;
        if (!owned.same(worn) && !claimsPosition) continue;

        // `|=` evaluates its right side even when isChanged is already true, so both marks go.
        isChanged |= owned.remove("soulId");
        isChanged |= owned.remove("position");
    }
    return isChanged;
}

// The position must have been emptied by takeOff, which also creates the partner's `eo` that
// slotsOf reads here.
void putOn(RoleInfo& role, const Value& owned, int position, const Value& soul) {
    if (soul) {
        owned.set("soulId", soul["id"]);
        slotsOf(soul).put(position, Value::record({{"position", position}, {"id", owned["id"]}}));
    } else {
        owned.set("position", position);
        role.equipObj.put(position, owned);
    }
}

}  // namespace

// Rebuilds equipObj from the `position` marks of the new list. A null list leaves it empty, with
// no event and no save.
void RoleInfo::setEquipList(const Value& list) {
    equip_ = list;
    equipObj.peek<Record>()->clear();
    if (!list) return;

    bool hadConflict = false;
    for (const Value& owned : lastFirst(list)) {
        const int position = owned["position"].toInt();
        if (position == 0) continue;

        if (equipObj[position]) {
            // Whichever item the loop meets first keeps the position; another one claiming it
            // loses its mark but stays in the list.
            hadConflict = owned.remove("position");
        } else {
            equipObj.put(position, owned);
        }
    }
    announce(EVENT_MODIFY_PROP);
    if (hadConflict) saveEquip();
}

Value RoleInfo::getEquipDataById(std::string_view id) const {
    return role::findLast(equip_, "id", id);
}

Value RoleInfo::getEquipDataByDataId(std::string_view id) const {
    const Value found = Value::list();
    for (const Value& owned : equip_.items()) {
        if (owned["equipId"].maybeText() == id) found.push(owned);
    }
    return role::unlessEmpty(found);
}

// Resolves a reference to the owned item and returns a whole record as it is: {position: 3, id:
// "a"} is looked up by "a", whereas a record that has an `equipId` comes back unchanged.
Value RoleInfo::formatEO(const Value& eo) const {
    if (!eo) return nullptr;

    const bool isReference = eo.isText() || (eo["equipId"].isAbsent() && eo["id"].isPresent());
    return isReference ? getEquipDataById(idInSlot(eo)) : eo;
}

// kDone means that the request went to receFromServer, not that the item is owned.
int RoleInfo::buyEquip(std::string_view equipId, const Value& info, double money, bool isDiamond,
                       const Function& buyFinRet, const std::vector<Value>& argas) {
    if (!wuqi_) setWuqi(ZAssetManager::getInstance()->readJson(Util::tablePath("wuqizhuangbeibiao.jobj")));
    const Value row = wuqi_.opt(equipId);
    if (!row) return kUnknown;
    const Price price = Price::toBuy(row, 1, money, isDiamond);
    if (!price.isAffordableFor(*this)) return kRefused;

    Util::saveSDK("购买装备", Value::record({{"gold", price.amount}, {"equipId", equipId}}));
    const Value request = price.request("buyEquip", *this);
    request.set("equipId", equipId);
    request.set("info", info ? info : getPropInfo(equipId));
    const Value reply = role::agreed();
    reply.set("reId", fmt::format("{}_{}", Value(Clock::date()), purchaseCount_++));
    receFromServer(reply, Value::record({{"buyFinRet", buyFinRet}, {"argas", argas}}), request);
    return kDone;
}

void RoleInfo::settleEquipPurchase(const Value& reId, const Value& cs, const Value& request) {
    const Value list = equip_ ? equip_ : Value::list();
    // Settling the same purchase twice adds the item once.
    if (!getEquipDataById(reId.view())) {
        list.push(Value::record({{"id", reId}, {"equipId", request["equipId"]}, {"info", request["info"]}}));
    }
    setEquipList(list);
    saveEquip();

    if (const Value buyFinRet = cs["buyFinRet"]) {
        auto arguments = fromValue<std::vector<Value>>(cs["argas"]);
        // The callback gets the new item's id ahead of the caller's own arguments. It runs after
        // setEquipList, so buyAndEquip can find the item.
        arguments.insert(arguments.begin(), reId);
        guardQuietly([&] { buyFinRet.apply(arguments); });
    }
    announce(EVENT_FLUSH_EQUIP_FROM_SERVER);
    announce(EVENT_MODIFY_PROP);
}

int RoleInfo::sellEquip(std::string_view reId, double money) {
    const Value owned = getEquipDataById(reId);
    if (!owned) return kUnknown;

    const Value request =
        Price::toSell(role::lookUp(wuqi_, owned["equipId"]), 1, money).request("sell", *this);
    request.set("reId", reId);
    receFromServer(role::agreed(), {}, request);
    return kDone;
}

void RoleInfo::settleEquipSale(const Value& request) {
    const Value sold = getEquipDataById(request["reId"].view());
    if (!sold) return;

    equip_.peek<List>()->remove(sold);
    // Compared by identity, so that another item now in that position stays worn.
    if (equipObj.get(sold["position"]).same(sold)) equipObj.remove(sold["position"].toText());
    releaseFromPartner(*this, sold);
    announce(EVENT_MODIFY_PROP);
    saveEquip();
}

// The callback passes false, so a purchase that yields no item does not start another one.
void RoleInfo::buyAndEquip(std::string_view equipId, bool isBuy) {
    if (const Value owned = getEquipDataByDataId(equipId)) {
        setEquip(owned[0]["id"].str());
    } else if (isBuy) {
        buyEquip(equipId, nullptr, 0, false, [&] { buyAndEquip(equipId, false); });
    }
}

int RoleInfo::setEquip(std::string_view id, int position, const Value& who) {
    if (!equip_) return kRefused;

    const Value soul = who ? readyToWear(*this, who) : nullptr;
    // An empty id asks to empty `position`, except that with -1 it counts as wearing and is
    // refused below when no item has that id.
    const bool isWearing = !id.empty() || position == -1;
    const Value owned = getEquipDataById(id);
    if (isWearing) {
        if (isBeyond(*this, owned, soul)) return kLevelTooLow;
        if (!owned || owned["soulId"] || owned["position"].toInt() != 0) return kRefused;

        const Value row = getEquipData(owned);
        if (!row) return kNoTableRow;
        position = row["position"].toInt();
    }

    // Emptying comes first: takeOff clears the marks of the items at this position and would strip
    // the new one if it ran after putOn.
    const bool tookOff = takeOff(*this, position, soul);
    if (isWearing) putOn(*this, owned, position, soul);
    if (soul) saveSoul(soul);
    if (isWearing || tookOff) saveEquip();
    announce(EVENT_MODIFY_PROP);
    if (isWearing && !soul && position == kWeaponPosition) flushWuqiModel();
    return kDone;
}

// Removes the `soulId` from items that no slot of the named partner refers to, so that it no
// longer bars them in setEquip.
void RoleInfo::checkSoulEquip() {
    bool isChanged = false;
    for (const Value& owned : equip_.items()) {
        if (!owned["soulId"]) continue;

        bool isWorn = false;
        for (const Value& slot : slotsOf(partnerOf(*this, owned)).items())
            isWorn |= idInSlot(slot) == owned["id"].str();
        if (!isWorn) isChanged = owned.remove("soulId");
    }
    if (!isChanged) return;

    saveEquip();
    announce(EVENT_MODIFY_PROP);
}

std::string RoleInfo::getDamType() const {
    const Value type = getEquipData(equipObj[kAccessoryPosition]).opt("dam_type");
    return type ? type.str() : "phy";
}

void RoleInfo::flushEquipFromServer() {
    if (!Util::httpConnect || !SaveLogic::getInstance()->isLocalMode()) return;

    // `self` keeps the role alive until the reply arrives; it may have been disposed of meanwhile,
    // hence the check.
    const auto replace = [this, self = Ref(this)](const Value& reply) {
        // A refusal says nothing of what the player owns.
        if (isDisposed() || !reply["data"].isList()) return;

        setEquipList(reply["data"]);
        announce(EVENT_FLUSH_EQUIP_FROM_SERVER);
        announce(EVENT_MODIFY_PROP);
    };
    Util::httpConnect->send(Value::record({{"type", "getEquip"}, {"roleId", roleId()}}), replace);
}

}  // namespace quorin
