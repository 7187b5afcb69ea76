#pragma once

#include "runtime/Value.h"

/// Look-ups in the skill table, and what they do to a role or its fight data.
namespace quorin::GameUtil {

/// The row of a skill, by its id or its number, with its action merged in; null when there is none.
Value getSkillObject(const Value& id);
/// The rows found so far. Releasing the table empties it.
extern Value skillCatch;
/// The effect rows of skill ids joined by "|".
Value getSkillContent(std::string_view skillID);
/// Skills have no conditions.
bool checkSkillCon(const Value& con, const Value& aFightData, const Value& uFightData = {});

/// Teaches the role those default skills of its job that it lacks; nothing without a table.
void learnSkill(const Value& skillTable);
/// Applies a meal to fight data, in place of any meal before it.
void formatEatObj(std::string_view itemId, const Value& fightData);

}  // namespace quorin::GameUtil
