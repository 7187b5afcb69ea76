#pragma once

#include "game/plugin/story/manager/StoryManager.h"

// The reward, inventory and mission keys of a row's params, which the game-wide keys call in their place
// of the order. Each takes the manager and the pass; those that ask the player something end the pass and
// say so.

namespace quorin::story {

/// 随机怪物生成 and 随机怪物移除.
void drawRandomMonsters(const StoryManager::RowPass& pass);
/// 检测召唤兽复活; true when the question is asked and the pass ends.
bool offerPartnerRevive(StoryManager& m, const StoryManager::RowPass& pass);
/// 移除亡魂 to 钻.
void grantRewards(StoryManager& m, const StoryManager::RowPass& pass);
/// 学会技能.
void learnSkill(const StoryManager::RowPass& pass);
/// 购买装备武器 and 获得装备.
void giveEquipment(StoryManager& m, const StoryManager::RowPass& pass);
/// 装备提示; true when the question is asked and the pass ends.
bool offerEquip(StoryManager& m, const StoryManager::RowPass& pass);
/// 装备 to 获得道具.
void changeInventory(StoryManager& m, const StoryManager::RowPass& pass);
/// 移除所有任务, 接任务, 任务完成 and 任务移除.
void changeMissions(const StoryManager::RowPass& pass);

/// The mark key of a reward kind on this pass's row.
std::string markKey(StoryManager& m, const StoryManager::RowPass& pass, std::string_view kind);
/// The story id that the marks belong to; on a story resumed past its id row, that row's id.
MaybeText markStoryID(StoryManager& m);

}  // namespace quorin::story
