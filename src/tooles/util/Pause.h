#pragma once

#include "runtime/Object.h"

/// Freezing the world: every clip, everything on the animation clock, and the game-clock timers.
namespace quorin::Util {

/// Pauses or resumes. Pauses may overlap when each names an `owner`, an object or a text: the world runs
/// again when the last owner resumes, or anybody does without naming one. What joins the animation clock
/// during a pause runs.
void pauseAll(bool pause, const Value& owner = {});

/// Whether the world counts as paused. A modal screen that must go on loading lowers this by hand, while
/// `realIsPauseing` still tells that the world is frozen.
bool isPauseing();
void setIsPauseing(bool isPauseing);
bool realIsPauseing();
void addPauseModifyListener(const Function& listener);
void removePauseModifyListener(const Function& listener);

/// Exempts a clip or a member of the animation clock from the pauses to come.
void addNoPause(const Ref<Object>& object);
void removeNoPause(const Ref<Object>& object);
bool checkNoPause(const Ref<Object>& object);

/// For a restart: ends a pause without waking what it froze. The owners stay recorded.
void abandonPause();

/// Textures are being restored after a loss of the graphics context.
extern bool isRestorying;

}  // namespace quorin::Util
