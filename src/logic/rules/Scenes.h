#pragma once

#include <string_view>
#include <vector>

#include "runtime/Function.h"

/// What the player has achieved in the scenes of the world, and what there is to win in them.
namespace quorin::GameUtil {

/// The longest fight, in seconds, that earns the star for speed.
inline double minFightTime = 180;
/// 0 to 3 stars for a result {hpBl, fightTime, useItemNum}.
int getFightStar(const Value& result);
/// Calls `retFun(rating, argas...)`. The rating is null, or {star} with {minStar, maxStar} under each
/// difficulty at which every fight of the scene has a star.
void getSceneStar(const std::string& sceneID, const Function& retFun, const std::vector<Value>& argas = {});
/// Calls `retFun` with the list {sceneID, order, star} of the scenes that take dispatches, or with null.
void getAllSceneStar(const Function& retFun);

/// The scenes {sobj, order, obj: {retArr, arr, tipStr}} in which an item drops; null when there are none.
Value getItemTarget(std::string_view itemId);
/// The easiest difficulty, 1 to 3, at which one of these drop rows drops.
int getPropTipStr(const Value& rows);

/// The state of a scene's dispatch (paiqian): `retFun(record, argas...)`.
void getPaiqianData(const std::string& sceneID, const Function& retFun, const std::vector<Value>& argas = {});
void savePaiqianData(const std::string& sceneID, const Value& data, const Function& finRet = {},
                     const std::vector<Value>& argas = {});

/// The random boss {sslv, meet, isFin} of a monster group on the world map, drawn on first sight in each
/// cycle; null when the group has none.
Value getRandBossByID(std::string_view groupID, const Value& rows = {});
void saveRandBoosMeet(std::string_view groupID, std::string_view monsterId);
void saveRandBoss(std::string_view groupID, bool isFin = true);
/// The monster rows of a group; null when there are none.
Value getMosterGroupByID(std::string_view groupID, std::string_view warID = "大地图");

/// The {money, exp} on which the rewards of a stage of that level are based.
Value getStageObjFromLV(int level);
/// "library:clip" as {model, mcName}.
Value formatStageModel(std::string_view model);
/// The battlefield of a stage or a portal, in either of its spellings.
Value getWarID(const Value& record);

}  // namespace quorin::GameUtil
