#pragma once

#include "runtime/Function.h"

namespace quorin {
class ZClip;
}

/// Which of the game's UI is shown, whether a story has taken control, and the weather over it all.
namespace quorin::GameUtil {

/// The stage's UI type or the name of a screen; none while the UI is hidden.
extern MaybeText currUIType;
/// These two take effect a moment later, and only the last request of that moment counts.
void showUI(const MaybeText& type, const Function& closeRet = {}, const Value& closeArgas = {});
void hiddenUI();
/// While it is forced, `showUI` only notes what to show afterwards.
void isForceHiddenUI(bool isForced);
/// Tells the listeners "dispose", at once.
void disposeUI();
/// `fun(uiType, closeRet, closeArgas)` hears the present type at once, and then every change.
void addUIStateModifyListener(const Function& fun);
void removeUIStateModifyListener(const Function& fun);

/// True while a story or a talk holds the player's control.
bool checkIsHold();
/// `fun()` is called when that changes.
void addHoldStateChangeListener(const Function& fun);
void removeHoldStateChangeListener(const Function& fun);

/// Covers the screen with the effect "weather_" + name, in place of the one before.
void playWeather(std::string_view name);
extern Ref<ZClip> weather;

}  // namespace quorin::GameUtil
