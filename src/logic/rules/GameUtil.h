#pragma once

#include <string>
#include <string_view>

#include "runtime/Function.h"

/// The game's rules.
namespace quorin::GameUtil {

/// The test of a designer's condition, as `Util::checkCon` takes it.
Function checkConByName();
/// A dialogue text with each #name# filled in.
std::string formatTalkContent(std::string_view text, const Value& replace = {});

/// Applies a food item's effects to fight data.
void formatEatObj(std::string_view key, const Value& fightData);
/// The merged row of a skill, or null.
Value getSkillObject(const Value& id);
bool checkSkillCon(const Value& con, const Value& aFightData, const Value& uFightData = {});

/// `fun(uiType)` hears the present type at once, and then every change.
void addUIStateModifyListener(const Function& fun);
void removeUIStateModifyListener(const Function& fun);
/// True while a story or a talk holds the player's control.
bool checkIsHold();
void playWeather(std::string_view name);

/// Has every stage of the UI types ("1|3") load a library besides its own.
void addInitLoad(std::string_view uiTypes, std::string_view fileName, const MaybeText& dir = {},
                 bool autoRemove = false);
/// `fun()` is called whenever a stage has started.
void addInitFun(const Function& fun);
void removeInitFun(const Function& fun);
/// Teaches the role the default skills of its job; nothing without a table.
void learnSkill(const Value& skillTable);
/// The id of this device.
std::string getLocalIMEI();

}  // namespace quorin::GameUtil
