/*
 * Runs sounds from one shared list of records, `playing`, which `start` fills and
 * `stopSoundChannel` and `stopAll` thin out. A request first goes through `makeWayFor`, which may
 * answer with an instance that already runs; otherwise a silent channel is opened, recorded and
 * given its level. While a recorded instance has a fade, ramp or timed stop, a timer moves its
 * level on and ends it when due. Natural and timed ends meet in `complete`, which calls the
 * callback or starts looping music again. Group factors are kept apart in `groupScales` and
 * multiplied into the volume that was asked for.
 */
#include "movie/sound/PlaySound.h"

#include <algorithm>
#include <map>

#include "movie/sound/PlayingSound.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"

namespace quorin {

Value PlaySound::aliasSoundObj;
std::unordered_map<Ref<Counted>, Value> PlaySound::SoundBaCatch;
bool PlaySound::isClearByteArray = false;

namespace {

using Instances = std::vector<Ref<PlayingSound>>;

constexpr double kTickMs = 10;
/// Several clips often ask for one sound in the same frame; within this time it does not stack.
constexpr double kRepeatGuardMs = 50;
/// Music that is ducked below this when the scene changes would come back with a jump, so it is ended.
constexpr double kLeastKeptDucking = 0.5;

// `start` appends, so the order is that of starting. `newestFirst` reads it backwards, which makes
// the front of `instancesOf` the latest start.
Instances playing;
// `std::less<>` lets a group be looked up by `string_view` without building a string.
std::map<std::string, double, std::less<>> groupScales;
/// The factor last asked for the music, and the ducking by which that is multiplied.
double srcBgSoundNum = 1;
double bgSoundScale = 1;
bool isPaused = false;
// 0 while no timer is set.
Timer::Id checkTimer = 0;

/// A copy, so that callbacks may start and stop sounds during a walk.
template <class Test>
Instances newestFirst(Test isWanted) {
    Instances found;
    std::copy_if(playing.rbegin(), playing.rend(), std::back_inserter(found),
                 [&](const auto& instance) { return isWanted(*instance); });
    return found;
}

Instances instancesOf(const Ref<Sound>& sound) {
    return newestFirst([&](const PlayingSound& instance) { return instance.s == sound; });
}

Instances instancesIn(std::string_view group) {
    return newestFirst([&](const PlayingSound& instance) { return instance.group == group; });
}

// Null for a channel whose record has been taken off the list, so late calls with an old channel
// change nothing.
Ref<PlayingSound> instanceOn(const Ref<SoundChannel>& channel) {
    const auto found = std::find_if(playing.begin(), playing.end(),
                                    [&](const auto& instance) { return instance->channel == channel; });
    return found != playing.end() ? *found : nullptr;
}

double scaleOf(const MaybeText& group) {
    return group ? PlaySound::groupVolumeScale(*group) : 1;
}

void stopEach(const Instances& instances) {
    for (const auto& instance : instances) PlaySound::stopSoundChannel(instance->channel);
}

void callBack(const PlayingSound& instance, std::string_view errorLabel) {
    if (instance.finRet) guard(errorLabel, [&] { instance.finRet.apply(instance.finArgas); });
}

void complete(const Ref<SoundChannel>& channel) {
    // The record has to leave the list before the restart below, or `crossFade` would find the
    // ended instance and give it back instead of starting a new one. It also means that a second
    // completion of the same channel ends here, without another callback.
    const auto ended = PlaySound::stopSoundChannel(channel);
    if (!ended) return;

    const bool isLoopingMusic =
        ended->type == PlaySound::kCrossFade && ended->group == PlaySound::kMusicGroup;
    if (!isLoopingMusic) return callBack(*ended, "PlaySoundErr2:");
    // The callback is handed on to the next round, not called. Fades and the first position are
    // not handed on, so music with a `startTime` of 2000 and an `endTime` of 10000 repeats just
    // that stretch, at the volume it has now.
    PlaySound::playSound(ended->s, {.type = ended->type,
                                    .volume = ended->volume,
                                    .group = ended->group,
                                    .finRet = ended->finRet,
                                    .argas = ended->finArgas,
                                    .startTime = ended->startTime,
                                    .endTime = ended->endTime});
}

void completeHandle(const Event& event) {
    complete(event.currentTarget.as<SoundChannel>());
}

Instances timedInstances() {
    return newestFirst([](const PlayingSound& instance) { return instance.isTimed(); });
}

void tick() {
    // The timer keeps running during a pause, but no level moves and no timed stop falls due.
    if (isPaused) return;

    for (const auto& instance : timedInstances()) {
        if (instance->isOver()) {
            // A callback earlier in this walk may have stopped the instance already; `complete`
            // then finds no record and does nothing.
            complete(instance->channel);
        } else {
            instance->updateLevel(scaleOf(instance->group));
        }
    }
    // Asked afresh, because callbacks in the walk may have started or stopped timed sounds. The
    // next `startTimer` sets a new timer.
    if (timedInstances().empty()) Timer::clear(std::exchange(checkTimer, 0));
}

void startTimer() {
    if (!Timer::isPending(checkTimer)) checkTimer = Timer::setInterval(tick, kTickMs);
}

/// Fades the group's other sounds out, as far as an instance of this one, which then goes on and is given.
Ref<PlayingSound> crossFade(const Ref<Sound>& sound, const Util::PlayOptions& options) {
    for (const auto& instance : instancesIn(*options.group)) {
        if (instance->s != sound) {
            // This also turns the other sound into `kPlain`, so that it does not loop when its
            // fade ends.
            PlaySound::soundOut(instance->channel, PlaySound::kDefaultFadeMs);
        } else if (!instance->isFadingOut()) {
            // An instance of this sound that is already fading out is passed over, and the walk
            // goes on to older ones.
            if (instance->volume != options.volume) {
                // The request's fade-in time serves as the length of the ramp: an `eIn` of 500
                // moves the volume within 500 ms, and without one it takes 1000.
                PlaySound::soundModify(instance->channel, options.volume,
                                       givenOr(options.eIn, PlaySound::kDefaultFadeMs));
            }
            return instance;
        }
    }
    return nullptr;
}

/// Applies the play type. Gives the running instance that stands for the request, if one does.
Ref<PlayingSound> makeWayFor(const Ref<Sound>& sound, const Util::PlayOptions& options) {
    const Instances running = instancesOf(sound);
    const Ref<PlayingSound> found = running.empty() ? nullptr : running.front();

    if (options.type == PlaySound::kSingle && found) {
        // Music that was looping as `kCrossFade` plays to its end and stops after this, since
        // `complete` repeats only that type. The volume and the callback of the new request are
        // not taken over.
        found->type = PlaySound::kSingle;
        return found;
    }
    if (options.type == PlaySound::kCrossFade && options.group) {
        if (auto goingOn = crossFade(sound, options)) return goingOn;
    }
    if (options.type == PlaySound::kReplace) {
        // Only the newest instance of the sound is stopped here; others go if they belong to the
        // request's group. No callbacks are called.
        if (found) PlaySound::stopSoundChannel(found->channel);
        if (options.group) stopEach(instancesIn(*options.group));
        // Leaves before the repeat guard, so a replacing request starts its sound however recent
        // the last start was.
        return nullptr;
    }
    // For a start at 1000, a request at 1049 gets the running instance and one at 1050 starts a
    // second. The group is not compared, so a request for another group is answered with the same
    // instance.
    return found && Clock::now() - found->time < kRepeatGuardMs ? found : nullptr;
}

Ref<SoundChannel> openChannel(Sound& sound, const Util::PlayOptions& options) {
    // A `position` of 0 counts as not given and leaves the choice to `startTime`.
    const double position = truthy(options.position) ? options.position : givenOr(options.startTime, 0);
    Ref<SoundChannel> channel;
    try {
        // Silent until its record gives it a level.
        channel = sound.play(position, options.loopNum, {.volume = 0});
    } catch (const Error& error) {
        trace(fmt::format("无效的声音！！！{}", error.what()));
    }
    // Also reached after an exception, so one failure can log both messages.
    if (!channel) trace("声音获取失败");
    return channel;
}

Ref<SoundChannel> start(const Ref<Sound>& sound, const Util::PlayOptions& options) {
    const auto channel = openChannel(*sound, options);
    // Without a channel nothing is recorded, so the request's callback is not called either.
    if (!channel) return nullptr;

    channel->addEventListener(SoundChannel::SOUND_COMPLETE, completeHandle);
    const auto instance = make<PlayingSound>(sound, channel, options, scaleOf(options.group));
    playing.push_back(instance);
    // The timer only visits timed instances, so for the others this is what lifts the channel from
    // its volume of 0. With a fade-in the level is still 0 here and the ticks raise it.
    instance->applyLevel();
    if (instance->isTimed()) startTimer();
    return channel;
}

void setGroupPaused(std::string_view group, bool isPause) {
    for (const auto& instance : instancesIn(group)) {
        // The channel is touched only when the flag changes. `startAll` reads the flag later to
        // know which instances remain paused.
        if (std::exchange(instance->isPause, isPause) != isPause) instance->channel->setPaused(isPause);
    }
}

Ref<Sound> cachedSound(const Ref<Bytes>& bytes) {
    const auto cached = PlaySound::SoundBaCatch.find(bytes);
    return cached != PlaySound::SoundBaCatch.end() ? cached->second.as<Sound>() : nullptr;
}

// Scripts give the options one by one.

Ref<SoundChannel> playSoundByArguments(const Ref<Sound>& sound, int type, double position,
                                       const Value& volume, const MaybeText& group, double startTime,
                                       double endTime, double eIn, double eOut, const Function& finRet,
                                       const std::vector<Value>& finArgas, int loopNum) {
    // The braces fill the options by position, so this order has to match the fields of
    // `Util::PlayOptions`. A volume that is no number becomes 1.
    return PlaySound::playSound(sound, {type, position, volume.numberOr(1), group, finRet, finArgas,
                                        startTime, endTime, eIn, eOut, loopNum});
}

// Here `position` comes before `type`, while `playSoundByArguments` takes them the other way
// round.
Ref<SoundChannel> playByArguments(const Ref<Bytes>& bytes, double position, int type, const Value& volume,
                                  const MaybeText& group, double startTime, double endTime, double eIn,
                                  double eOut, const Function& finRet, const std::vector<Value>& finArgas) {
    return playSoundByArguments(PlaySound::getSoundByByteArray(bytes), type, position, volume, group,
                                startTime, endTime, eIn, eOut, finRet, finArgas, 0);
}

// Default arguments are lost when a function is passed as a pointer, so those of `outGroup` and
// `registerSound` are given again here. `stopSoundChannel` is wrapped to keep its record from
// scripts.
const auto kClass =
    defineStatics("movie.PlaySound")
        .staticFunction("play", playByArguments)
        .staticFunction("playSound", playSoundByArguments)
        .staticFunction("stop", PlaySound::stop)
        .staticFunction("stopSound", PlaySound::stopSound)
        .staticFunction("stopSoundChannel",
                        [](const Ref<SoundChannel>& channel) { PlaySound::stopSoundChannel(channel); })
        .staticFunction("stopAll", PlaySound::stopAll)
        .staticFunction("pauseAll", PlaySound::pauseAll)
        .staticFunction("startAll", PlaySound::startAll)
        .staticFunction("pauseGroup", PlaySound::pauseGroup)
        .staticFunction("startGroup", PlaySound::startGroup)
        .staticFunction("soundOut", PlaySound::soundOut)
        .staticFunction("outGroup", PlaySound::outGroup, {{}, PlaySound::kDefaultFadeMs})
        .staticFunction("cancelOut", PlaySound::cancelOut)
        .staticFunction("soundModify", PlaySound::soundModify)
        .staticFunction("modifyVolumeScaleByGroup", PlaySound::modifyVolumeScaleByGroup)
        .staticFunction("registerSound", PlaySound::registerSound, {{}, {}, {}, 1})
        .staticProperty(
            "bgSoundScale", [] { return bgSoundScale; }, PlaySound::setBgSoundScale)
        .staticProperty("isPauseAll", PlaySound::isPauseAll);

}  // namespace

Ref<SoundChannel> PlaySound::play(const Ref<Bytes>& bytes, const Util::PlayOptions& options) {
    return playSound(getSoundByByteArray(bytes), options);
}

Ref<SoundChannel> PlaySound::playSound(const Ref<Sound>& sound, const Util::PlayOptions& options) {
    if (!sound) return nullptr;

    Ref<SoundChannel> channel;
    guard("PlaySoundErr1:", [&] {
        const auto running = makeWayFor(sound, options);
        // When a running instance answers the request, the request's own callback is dropped.
        channel = running ? running->channel : start(sound, options);
    });
    return channel;
}

const Instances& PlaySound::PlayingV() {
    // This is the live list. A loop over it must not start or stop sounds, because that would
    // invalidate its iterators.
    return playing;
}

double PlaySound::stopSound(const Ref<Sound>& sound) {
    double position = 0;
    for (const auto& instance : instancesOf(sound)) {
        // The callback of a newer instance may have stopped this one in the meantime; its callback
        // is then left out and its position not taken.
        if (!stopSoundChannel(instance->channel)) continue;
        position = instance->channel->position();
        callBack(*instance, "PlaySoundErr3:");
    }
    return position;
}

double PlaySound::stop(const Ref<Bytes>& bytes) {
    // Searches the cache without decoding. Unknown bytes give a null sound, which no record has,
    // and so the result is 0.
    return stopSound(cachedSound(bytes));
}

Ref<PlayingSound> PlaySound::stopSoundChannel(const Ref<SoundChannel>& channel) {
    if (!channel) return nullptr;

    // The channel is stopped even when the mixer has no record of it.
    channel->stop();
    auto instance = instanceOn(channel);
    // The list holds no null, so nothing is erased for an unknown channel. The returned record
    // stays alive through its `Ref`, which lets `complete` and `stopSound` still reach the
    // callback.
    std::erase(playing, instance);
    return instance;
}

void PlaySound::stopAll() {
    // The list is emptied before the first channel stops, so nothing that happens during the walk
    // can find a record, and no callbacks are called. A running timer ends itself at its next
    // unpaused tick.
    for (const auto& instance : std::exchange(playing, {})) instance->channel->stop();
}

void PlaySound::init() {
    aliasSoundObj = {};
    // Sounds without a group differ from the music's group too, and are stopped.
    stopEach(newestFirst([](const PlayingSound& instance) { return instance.group != kMusicGroup; }));
    // Must read the ducking before it is reset below. A fade of 0 ms ends the music at the next
    // tick that is not paused; at 0.3 it is ended, at 0.5 it stays.
    if (bgSoundScale < kLeastKeptDucking) outGroup(kMusicGroup, 0);

    // Set directly, not through `setBgSoundScale`, so this starts no ramp on the music that stays.
    // The factors of other groups are kept.
    bgSoundScale = srcBgSoundNum = 1;
    groupScales.erase(std::string(kMusicGroup));
}

void PlaySound::dispose() {
    stopAll();
    SoundBaCatch.clear();
}

bool PlaySound::isPauseAll() {
    return isPaused;
}

void PlaySound::pauseAll() {
    isPaused = true;
    for (const auto& instance : playing) instance->channel->setPaused(true);
}

void PlaySound::startAll() {
    isPaused = false;
    // An instance whose group is paused stays paused, because `pauseAll` leaves the group's flag
    // as it was.
    for (const auto& instance : playing) instance->channel->setPaused(instance->isPause);
}

void PlaySound::pauseGroup(std::string_view group) {
    setGroupPaused(group, true);
}

void PlaySound::startGroup(std::string_view group) {
    setGroupPaused(group, false);
}

void PlaySound::soundOut(const Ref<SoundChannel>& channel, double time) {
    const auto instance = instanceOn(channel);
    if (!instance) return;

    // Music that was faded out is not to start again.
    instance->type = kPlain;
    instance->fadeOut(time);
    // The instance may have been untimed until now, in which case no timer need be running to
    // carry out the fade.
    startTimer();
}

void PlaySound::outGroup(std::string_view group, double time) {
    for (const auto& instance : instancesIn(group)) soundOut(instance->channel, time);
}

void PlaySound::cancelOut(const Ref<SoundChannel>& channel) {
    // The type remains `kPlain` after `soundOut`, so music that is kept this way plays on to its
    // end but does not loop.
    if (const auto instance = instanceOn(channel)) instance->cancelOut();
}

void PlaySound::soundModify(const Ref<SoundChannel>& channel, double volume, double time) {
    const auto instance = instanceOn(channel);
    if (!instance) return;

    instance->rampVolume(volume, time);
    startTimer();
}

void PlaySound::modifyVolumeScaleByGroup(std::string_view group, double factor, double time) {
    if (group == kMusicGroup) {
        // The undicked factor is kept so that ducking never builds up on itself. With a factor of
        // 0.8 and ducking of 0.5 the group gets 0.4; when the ducking returns to 1,
        // `setBgSoundScale` passes 0.8 in again and the group is back at 0.8.
        srcBgSoundNum = factor;
        factor *= bgSoundScale;
    }
    // Stored before the walk, which reads it back through `groupVolumeScale`.
    groupScales.insert_or_assign(std::string(group), factor);

    for (const auto& instance : instancesIn(group)) {
        // Sounds that `soundOut` is fading are `kPlain` as well, so a new factor starts no ramp on
        // them.
        if (instance->type == kPlain) continue;
        // With a `time` of 0 the new level is reached at the next tick.
        instance->rampToGroupScale(groupVolumeScale(group), time);
        startTimer();
    }
}

double PlaySound::groupVolumeScale(std::string_view group) {
    const auto found = groupScales.find(group);
    return found != groupScales.end() ? givenOr(found->second, 1) : 1;
}

void PlaySound::setBgSoundScale(double factor) {
    // The same ducking again does nothing, which spares the music a needless ramp.
    if (std::exchange(bgSoundScale, factor) != factor) modifyVolumeScaleByGroup(kMusicGroup, srcBgSoundNum);
}

void PlaySound::flushAll() {
    // Untimed instances are not visited by the tick, so they notice the switch only through this.
    // Each kept its `cv` while silent and returns to it.
    for (const auto& instance : playing) instance->applyLevel();
}

void PlaySound::registerSound(Key key, std::string_view soundName, const MaybeText& libName, double volume) {
    // `init` makes the object absent again, so the first name of a scene creates it. A key that is
    // registered twice keeps the later entry.
    if (aliasSoundObj.isAbsent()) aliasSoundObj = Value::record();
    aliasSoundObj.set(key,
                      Value::record({{"soundName", soundName}, {"libName", libName}, {"volume", volume}}));
}

double PlaySound::aliasVolume(Key key) {
    return aliasSoundObj.opt(key).opt("volume").numberOr(1);
}

Ref<Sound> PlaySound::getSoundByByteArray(const Ref<Bytes>& bytes) {
    if (!bytes) return nullptr;

    Ref<Sound> sound = cachedSound(bytes);
    // A decode that throws is not cached, so the same bytes are tried again at the next call.
    if (sound || !guardQuietly([&] { sound = Sound::fromBytes(bytes->view()); })) return sound;

    SoundBaCatch[bytes] = sound;
    // Swapping with an empty string gives the memory back, which `clear` need not do. The emptied
    // bytes still find their `Sound`, as they are looked up by identity, but once `disposeSound`
    // has dropped the entry they cannot be decoded again.
    if (isClearByteArray) std::string().swap(bytes->data);
    return sound;
}

void PlaySound::disposeSound(const Ref<Bytes>& bytes) {
    // Instances that are playing hold their own reference and go on, but `stop` no longer finds
    // them by these bytes.
    SoundBaCatch.erase(bytes);
}

}  // namespace quorin
