#pragma once

#include <string_view>
#include <vector>

#include "runtime/Function.h"

/// The player's choices for this device, kept in the local store "config". Reading one is cheap; setting one
/// writes to the disk.
namespace quorin::Util {

// These four are on at first.

bool isPlaySound();
/// Also silences or restores what is playing.
void setIsPlaySound(bool on);
bool isShowLight();
void setIsShowLight(bool on);
bool isShowParticle();
void setIsShowParticle(bool on);
bool isVibrate();
void setIsVibrate(bool on);

/// The image quality, 10 at first. At 0 there are no lights and no shadows.
int imglevel();
void setImglevel(int level);

// Developer switches that keep libraries loaded: those of the resident folders, or all. Only a demo build
// ever reads them as on.

bool isHoldDirLib();
void setIsHoldDirLib(bool on);
bool isHoldAllLib();
/// Switching it on switches `isHoldDirLib` on too.
void setIsHoldAllLib(bool on);

/// Vibrates for `duration` ms, if the player and the device allow it.
void vibrate(double duration);

/// Registers the fonts of a font file, the updated copy in preference to the application's, and then calls
/// `callback(null, args...)`, also after a failure. A path that was asked for before is refused, with no
/// call.
void embedFont(std::string_view path, const Function& callback = nullptr, std::vector<Value> args = {});

}  // namespace quorin::Util
