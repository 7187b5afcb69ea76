#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"
#include "tooles/util/Sounds.h"

namespace quorin {

class PlayingSound;
class Sound;
class SoundChannel;

/// The one mixer, through which every effect, voice and piece of music is played. It adds play types, groups,
/// fades and timed stops to the platform's channels. Times are ms of playback, and pausing the game does not
/// pause them.
class PlaySound {
public:
    /// The music's group: it is ducked, survives a scene change, and loops when played as `kCrossFade`.
    static constexpr std::string_view kMusicGroup = "bg";
    static constexpr double kDefaultFadeMs = 1000;

    // Play types. Any other number acts as `kFollowGroup`.

    /// Starts anew, and keeps the level that it starts with when its group's factor changes.
    static constexpr int kPlain = 0;
    /// Stands for a running instance of the sound, if there is one.
    static constexpr int kSingle = 1;
    static constexpr int kFollowGroup = 2;
    /// Fades the rest of the group out, and goes on with the sound if the group plays it already.
    static constexpr int kCrossFade = 3;
    /// Stops the sound and the rest of the group first.
    static constexpr int kReplace = 4;

    PlaySound() = delete;

    // Playing. Both give the channel that stands for the request, or null. A sound that was started less than
    // 50 ms ago is not started again.

    static Ref<SoundChannel> play(const Ref<Bytes>& bytes, const Util::PlayOptions& options = {});
    static Ref<SoundChannel> playSound(const Ref<Sound>& sound, const Util::PlayOptions& options = {});
    /// What has started and not yet stopped, oldest first.
    static const std::vector<Ref<PlayingSound>>& PlayingV();

    // Stopping.

    /// Stops every instance and calls their callbacks, newest first. Gives the position of the oldest, or 0.
    static double stopSound(const Ref<Sound>& sound);
    static double stop(const Ref<Bytes>& bytes);
    /// Without its callback. Gives the channel's record, if it had one.
    static Ref<PlayingSound> stopSoundChannel(const Ref<SoundChannel>& channel);
    static void stopAll();
    /// For a scene change: forgets the aliases, and stops all but music that is not heavily ducked.
    static void init();
    /// Stops everything and forgets what was decoded.
    static void dispose();

    // Pausing. A channel, its listeners and its remaining loops all survive.

    static bool isPauseAll();
    /// New plays still start.
    static void pauseAll();
    static void startAll();
    static void pauseGroup(std::string_view group);
    static void startGroup(std::string_view group);

    // Levels.

    /// Fades the instance out and then completes it, with its callback.
    static void soundOut(const Ref<SoundChannel>& channel, double time);
    static void outGroup(std::string_view group, double time = kDefaultFadeMs);
    /// Calls off a timed stop and a fade-out. The level stays where the fade left it.
    static void cancelOut(const Ref<SoundChannel>& channel);
    /// Ramps the volume that the instance was asked for.
    static void soundModify(const Ref<SoundChannel>& channel, double volume, double time);
    static void modifyVolumeScaleByGroup(std::string_view group, double factor, double time = 0);
    /// 1 for a group that has none. That of the music includes the ducking.
    static double groupVolumeScale(std::string_view group);
    /// The factor by which ambient sounds duck the music.
    static void setBgSoundScale(double factor);
    /// Applies the player's sound switch to what is playing.
    static void flushAll();

    // Names and bytes.

    /// Key to {soundName, libName, volume}; absent until the scene's first `registerSound`.
    static Value aliasSoundObj;
    static void registerSound(Key key, std::string_view soundName, const MaybeText& libName,
                              double volume = 1);
    /// 1 for a name that is no alias.
    static double aliasVolume(Key key);

    /// By identity: compressed bytes to their `Sound`, and a module to a record of its sounds by name.
    static std::unordered_map<Ref<Counted>, Value> SoundBaCatch;
    /// Empties compressed bytes once they are decoded.
    static bool isClearByteArray;
    /// Decodes only once. Null for bytes that hold no sound.
    static Ref<Sound> getSoundByByteArray(const Ref<Bytes>& bytes);
    static void disposeSound(const Ref<Bytes>& bytes);
};

}  // namespace quorin
