#pragma once

#include <string_view>
#include <vector>

#include "runtime/Function.h"

namespace quorin {
class Sound;
class SoundChannel;
}  // namespace quorin

/// Plays sounds by name. Each call gives the channel, or null when nothing plays.
namespace quorin::Util {

/// The group of ambient sounds, which start silent. The mixer sees no group in its place.
inline constexpr std::string_view kAroundSoundGroup = "aroundSound";

/// How the mixer is to play a sound: `playSound("战斗", "bgm", {.type = 3, .group = "bg"})`. Times are in ms.
struct PlayOptions {
    /// 0 starts anew; 1 reuses a running instance; 3 fades the rest of the group out; 4 stops it first.
    int type = 0;
    double position = 0;
    double volume = 1;
    MaybeText group;
    /// Called with `argas` when the sound completes.
    Function finRet;
    std::vector<Value> argas;
    /// The part that is played, and the lengths of its fades in and out.
    double startTime = kNaN;
    double endTime = kNaN;
    double eIn = kNaN;
    double eOut = kNaN;
    int loopNum = 0;
};

/// Without a library, the name is an alias or else a sound of the default library. `isCheckOnly` keeps a
/// missing sound out of the log.
Ref<Sound> getSound(std::string_view soundName, const MaybeText& libName = {}, bool isCheckOnly = false);

Ref<SoundChannel> playSound(std::string_view soundName, const MaybeText& libName = {},
                            PlayOptions options = {});
/// "library:name"
Ref<SoundChannel> playSoundByString(std::string_view str);
/// Plays `obj[name]` at the volume `vs`: "library:name", "library:one|or|another", "name;library" or "name".
/// The text is replaced in the record by its parsed form.
Ref<SoundChannel> playSoundFromStr(const Value& obj, Key name, double vs = 1);

/// Streams a file, which is then kept until `disposeAllSoundCatch`.
Ref<SoundChannel> playSoundFromPath(std::string_view soundPath, const PlayOptions& options = {});
/// The same for an MP3 file in "/res/sound/" of the writable folder. A name that leads out of it throws.
Ref<SoundChannel> playSoundFromName(std::string_view soundName, const PlayOptions& options = {});
void disposeAllSoundCatch();

}  // namespace quorin::Util
