#pragma once

#include "runtime/Object.h"

/// The game's three teardowns (scene change, restart and logout), and two states that many classes watch.
namespace quorin::Util {

/// Has a display or other engine object disposed, or a function called, at the next scene change. Both take
/// constant time, and the list keeps its entries alive.
void addTurnStageDispose(const Value& object);
void removeTurnStageDispose(const Value& object);
int turnStageObjLen();

/// The scene change: disposes what was registered, the newest first, and empties the animation clock and the
/// game-clock timers. The pause and the assets are left to the caller.
void turnStage();

/// Disposes the managers and the assets, stops all sound, and has the host build the display root anew. With
/// false, the host's part and the listeners are left for `dispatcherRestartListener`.
void restart(bool isRestart = true);
void dispatcherRestartListener();
/// False while the listeners of a restart are still to be called.
extern bool isDispatcherRestartListener;
void addRestartListener(const Function& listener);
void removeRestartListener(const Function& listener);

/// Ends the player's session and restarts.
void logout();

/// The application is in the background.
bool isDeactive();
void setIsDeactive(bool isDeactive);
void addDeactiveModifyListener(const Function& listener);
void removeDeactiveModifyListener(const Function& listener);

/// 1 once the fight on this stage is settled or finished, else 0.
int fightType();
void setFightType(int fightType);
void addFightTypeListener(const Function& listener);
void removeFightTypeListener(const Function& listener);

}  // namespace quorin::Util
