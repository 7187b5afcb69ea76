/*
 * Reads and changes the player's role, items and equipment for the local server. In local mode the
 * lists and balances live in the store under the keys of `RoleInfo`; otherwise most of them come
 * from the `RoleInfo` instance, which makes the change itself. The role record is read from the
 * store in both modes, and a change to one of its fields reads the record, sets the field and
 * saves it again. The functions that return a bool use false for a change that was not made.
 */
#include "game/connserver/vmserver/GetRoleInfo.h"

#include "game/connserver/vmserver/VMServer.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "platform/time/Clock.h"
#include "runtime/Lists.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"

namespace quorin::vmserver::GetRoleInfo {
namespace {

constexpr int kReferenceSuffixes = 10000;

bool isLocalMode() {
    return SaveLogic::getInstance()->isLocalMode();
}

Value stored(Key key) {
    return SaveLogic::getInstance()->getObject(key);
}

void saveProp(const Value& list) {
    SaveLogic::getInstance()->saveObject(RoleInfo::propKey, list);
}

// Before the first item or piece there is no list to append to, so one is made; the caller must
// save it.
Value orNewList(const Value& list) {
    return list.isList() ? list : Value::list();
}

// Fails without a role record, and creates none.
bool setField(Key key, const Value& value) {
    const Value role = getRoleInfo();
    if (!role) return false;

    role.set(key, value);
    saveRoleInfo(role);
    return true;
}

double balanceAfter(Key key, int amount) {
    return getRoleInfo().opt(key).numberOr(0) + amount;
}

// Only a withdrawal can be refused for lack of funds: 100 with -150 would leave -50 and changes
// nothing, while 100 with -100 leaves 0 and is saved. An absent balance counts as 0.
bool modifyBalance(Key key, int amount) {
    const double balance = balanceAfter(key, amount);
    return !(amount < 0 && balance < 0) && setField(key, balance);
}

}  // namespace

Value parse(const Value& request) {
    return resultWith(request, getRoleInfo());
}

Value getRoleInfo() {
    return stored(RoleInfo::saveKey);
}

Value getProp() {
    return isLocalMode() ? stored(RoleInfo::propKey) : RoleInfo::getInstance()->item();
}

Value getEquip() {
    return isLocalMode() ? stored(RoleInfo::equipKey) : RoleInfo::getInstance()->equip();
}

void saveRoleInfo(const Value& role) {
    SaveLogic::getInstance()->saveObject(RoleInfo::saveKey, role);
}

void saveEquip(const Value& list) {
    // The player record saves the list that it holds, so a first one must be given to it.
    if (!isLocalMode() && !getEquip()) RoleInfo::getInstance()->setEquipList(list);
    SaveLogic::getInstance()->saveObject(RoleInfo::equipKey, list);
}

void addDaoju(const Value& itemId, int num) {
    const Value list = orNewList(getProp());
    // Ids are compared as text, and an item that is already held grows its stack instead of
    // starting another.
    if (const Value stack = role::findLast(list, "itemId", itemId.str())) {
        stack.set("num", stack["num"].numberOr(0) + num);
    } else {
        list.push(Value::record({{"itemId", itemId}, {"num", num}}));
    }
    saveProp(list);
}

bool sellDaoju(const Value& itemId, int num) {
    const Value list = getProp();
    const Value stack = role::findLast(list, "itemId", itemId.str());
    if (!stack) return false;
    const double left = stack["num"].numberOr(0) - num;
    // More than the stack holds is refused before anything is written: of 5 items, selling 6
    // fails, selling 3 leaves 2, and selling 5 removes the stack.
    if (left < 0) return false;

    stack.set("num", left);
    if (left == 0) list.as<List>()->remove(stack);
    saveProp(list);
    return true;
}

std::string addEquip(const Value& equipId, const Value& info) {
    // The pieces of one reward come in the same millisecond, and may draw the same number.
    std::string reId;
    do {
        // The id is the time, "_" and a random number. It is drawn again until no held piece has
        // it, since `findEquip` and `sellEquip` tell pieces apart by this id alone.
        reId = fmt::format("{}_{}", Value(Clock::date()), Random::below(kReferenceSuffixes));
    } while (findEquip(reId));

    const Value list = orNewList(getEquip());
    list.push(Value::record({{"id", reId}, {"equipId", equipId}, {"info", info}}));
    saveEquip(list);
    return reId;
}

bool sellEquip(const Value& reId) {
    const Value piece = findEquip(reId);
    if (!piece) return false;

    const Value list = getEquip();
    list.as<List>()->remove(piece);
    saveEquip(list);
    return true;
}

Value findEquip(const Value& reId) {
    return role::findLast(getEquip(), "id", reId.str());
}

void addProp(const Value& rewards) {
    for (const Value& reward : lastFirst(rewards)) {
        // The presence of `num` decides the kind: a reward without it is a piece of equipment, and
        // one with it, even 0, is a stack of items.
        if (reward["num"].isAbsent()) {
            addEquip(reward["id"], reward["info"]);
        } else {
            addDaoju(reward["id"], reward["num"].toInt());
        }
    }
}

bool modifyMoney(int amount) {
    return isLocalMode() ? modifyBalance("gold", amount) : RoleInfo::getInstance()->modifyGold(amount);
}

bool modifyDiamond(int amount) {
    return isLocalMode() ? modifyBalance("diamond", amount) : RoleInfo::getInstance()->modifyDiamond(amount);
}

bool modifySkillPoint(int amount) {
    if (isLocalMode()) return modifyBalance("skillPoint", amount);

    // The player record reports no result here, so outside local mode the answer is always true.
    RoleInfo::getInstance()->modifySkillPoint(amount);
    return true;
}

void updateSkill(const Value& skill) {
    // Outside local mode `skill` is not used; the player record saves the skills that it holds
    // itself.
    if (!isLocalMode()) return RoleInfo::getInstance()->saveSkill();
    setField("skill", skill);
}

void addExp(int amount) {
    if (!isLocalMode()) return RoleInfo::getInstance()->addTotalExp(amount);
    // Outside the balance check of `modifyBalance`, so a negative amount is applied even if the
    // total falls below 0.
    setField("totalExp", balanceAfter("totalExp", amount));
}

bool modifyLevel(int level) {
    // The level, like the name and the power below, goes straight to the stored role in both
    // modes.
    return setField("level", level);
}

bool modifyRoleName(const Value& name) {
    return setField("roleName", name);
}

bool setPower(int power) {
    // Stored as one text, the power, a comma and the current time, so a reader must split it to
    // get the number.
    return setField("power", fmt::format("{},{}", power, Value(ZSetTimeout::getNow())));
}

}  // namespace quorin::vmserver::GetRoleInfo
