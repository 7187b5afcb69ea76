#pragma once

#include "runtime/Value.h"

/// The role store of the local server, which keeps one role in the per-user store. Outside local mode the
/// belongings, currencies, skills and experience are those of the live player record instead.
///
/// A change answers false when it is refused, or when there is no role to change.
namespace quorin::vmserver::GetRoleInfo {

/// The request "getRoleInfo".
Value parse(const Value& request);

/// These three give null when nothing is stored.
Value getRoleInfo();
Value getProp();
Value getEquip();
void saveRoleInfo(const Value& role);
void saveEquip(const Value& list);

/// Items (daoju) are stacks {itemId, num}.
void addDaoju(const Value& itemId, int num);
bool sellDaoju(const Value& itemId, int num);
/// Gives the reference id of the new piece.
std::string addEquip(const Value& equipId, const Value& info);
bool sellEquip(const Value& reId);
/// The piece of that reference id, or null.
Value findEquip(const Value& reId);
/// Grants a list of items {id, num} and equipment {id, info}.
void addProp(const Value& rewards);

bool modifyMoney(int amount);
bool modifyDiamond(int amount);
bool modifySkillPoint(int amount);
void updateSkill(const Value& skill);
void addExp(int amount);

// These three always change the stored role.
bool modifyLevel(int level);
bool modifyRoleName(const Value& name);
bool setPower(int power);

}  // namespace quorin::vmserver::GetRoleInfo
