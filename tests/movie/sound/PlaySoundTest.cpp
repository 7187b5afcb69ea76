/*
 * Starts generated tones through PlaySound, moves time on with advance(), and compares channel
 * levels and positions with values worked out from the elapsed time. End callbacks write names
 * into `ended`, which shows which sounds reported their end and in what order. Playing sounds and
 * group factors are shared by the calls within a test, so each step builds on the sounds started
 * before it.
 */
#include "movie/sound/PlaySound.h"

#include <gmock/gmock.h>

#include "movie/sound/PlayingSound.h"
#include "movie/sound/SoundPlayCompleteCheck.h"
#include "platform/audio/codec/MediaWriter.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "support/Tones.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Preferences.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A level lags by up to one tick of the mixer.
constexpr double kTick = 0.02;

class PlaySoundTest : public EngineTest {
protected:
    static Ref<Bytes> mp3(double ms) { return make<Bytes>(MediaWriter::encodeMp3(tone(ms, 0.4f, 0.4f))); }
    static double level(const Ref<SoundChannel>& channel) { return channel->soundTransform().volume; }

    /// Its callback notes `name` in `ended`.
    Ref<SoundChannel> play(const Ref<Bytes>& bytes, const char* name, Util::PlayOptions options = {}) {
        options.finRet = [this](const std::string& which) { ended.push_back(which); };
        options.argas = {name};
        return PlaySound::play(bytes, options);
    }

    // Equal in content but two objects: PlaySound tells sounds apart by the object, so `second`
    // counts as other music than `first`.
    const Ref<Bytes> first = mp3(3000);
    const Ref<Bytes> second = mp3(3000);
    std::vector<std::string> ended;
};

// A plain repeat after 30 ms gets the running channel back, one after 60 ms a channel of its own.
// Type 1 joins the sound already playing and leaves its level alone. The callbacks of joined calls
// are dropped, so "too soon" and "single" never appear.
TEST_F(PlaySoundTest, PlayTypesDecideWhetherASoundStartsAgain) {
    const auto a = play(first, "a");
    advance(30);
    EXPECT_EQ(play(first, "too soon"), a);
    advance(30);
    const auto b = play(first, "b");
    EXPECT_NE(b, a);
    advance(100);
    EXPECT_EQ(play(first, "single", {.type = 1, .volume = 0.1}), b);
    EXPECT_EQ(level(b), 1);

    // Stopping goes from the newest to the oldest and returns the position of the last one
    // stopped: `a` has played 30 + 30 + 100 = 160 ms, `b` only 100.
    EXPECT_NEAR(PlaySound::stop(first), 160, 1);
    EXPECT_THAT(ended, ElementsAre("b", "a"));

    const auto other = play(second, "other", {.group = "voice"});
    const auto replaced = play(first, "replaced");
    // Type 4 ends the same sound and the others of its group, here without calling their
    // callbacks.
    const auto fresh = play(first, "fresh", {.type = 4, .group = "voice"});
    EXPECT_FALSE(other->isPlaying() || replaced->isPlaying());
    EXPECT_TRUE(fresh->isPlaying());
    advance(3100);
    EXPECT_THAT(ended, ElementsAre("b", "a", "fresh"));
    EXPECT_THAT(PlaySound::PlayingV(), IsEmpty());
}

TEST_F(PlaySoundTest, MusicLoopsRampsAndGivesWayToOtherMusic) {
    const auto town = play(first, "town", {.type = 3, .group = "bg"});
    advance(100);
    // The second call keeps the channel and its callback but sets a new level, reached over 1000
    // ms: halfway from 1 to 0.5 is 0.75.
    EXPECT_EQ(play(first, "again", {.type = 3, .volume = 0.5, .group = "bg"}), town);
    advance(500);
    EXPECT_NEAR(level(town), 0.75, kTick);

    advance(2500);
    ASSERT_EQ(PlaySound::PlayingV().size(), 1u);
    // Each round of the loop gets a new channel, so it must be fetched again; `town` refers to the
    // finished one.
    const auto looped = PlaySound::PlayingV()[0]->channel;
    EXPECT_NE(looped, town);
    EXPECT_EQ(level(looped), 0.5);

    // The old music fades from 0.5 to nothing within 1000 ms, and its callback comes only when the
    // fade is over.
    const auto fight = play(second, "fight", {.type = 3, .group = "bg"});
    advance(500);
    EXPECT_NEAR(level(looped), 0.25, kTick);
    EXPECT_THAT(ended, IsEmpty());
    advance(520);
    EXPECT_THAT(ended, ElementsAre("town"));
    EXPECT_TRUE(fight->isPlaying());
}

TEST_F(PlaySoundTest, FadesFollowThePlaybackWhateverTheSoundSwitchSays) {
    const int timers = Timer::pendingCount();
    // The part from 500 to 2500 lasts 2000 ms. After 250 ms the fade-in is half done, 0.8 * 0.5 =
    // 0.4; after 1500 ms the position is 2000, halfway through the last 1000 ms, so again 0.4.
    const auto channel =
        play(first, "cut", {.volume = 0.8, .startTime = 500, .endTime = 2500, .eIn = 500, .eOut = 1000});
    EXPECT_EQ(level(channel), 0);
    advance(250);
    EXPECT_NEAR(level(channel), 0.4, kTick);

    // The fade-in ends while the sound is switched off, so switching on gives the full 0.8 at
    // once.
    Util::setIsPlaySound(false);
    advance(500);
    EXPECT_EQ(level(channel), 0);
    Util::setIsPlaySound(true);
    EXPECT_EQ(level(channel), 0.8);

    advance(750);
    EXPECT_NEAR(level(channel), 0.4, kTick);
    advance(520);
    EXPECT_THAT(ended, ElementsAre("cut"));
    EXPECT_EQ(Timer::pendingCount(), timers);
}

TEST_F(PlaySoundTest, AFadeOutCanBeCalledOffAndAlsoEndsALoop) {
    const auto kept = play(first, "kept");
    // The fade runs from 100 to 1100 ms and so crosses the end of the first round at about 1005
    // ms; it must carry over to the next round and then end the remaining ones too.
    const auto looping = play(mp3(1005), "looping", {.loopNum = 50});
    advance(100);
    PlaySound::soundOut(kept, 1000);
    PlaySound::soundOut(looping, 1000);
    advance(500);
    // Calling off the fade leaves the level where it stood, at 0.5, and does not restore 1.
    PlaySound::cancelOut(kept);
    advance(1000);
    EXPECT_NEAR(level(kept), 0.5, kTick);
    EXPECT_THAT(ended, ElementsAre("looping"));
}

TEST_F(PlaySoundTest, GroupFactorsMoveAllButPlainSounds) {
    const auto plain = play(first, "plain", {.group = "bg"});
    const auto following = play(second, "following", {.type = 2, .volume = 0.8, .group = "bg"});
    ClassInfo::find("movie.PlaySound")->getMember("modifyVolumeScaleByGroup")("bg", 0.5, 1000);
    // Halfway from 1 to 0.5 the factor is 0.75, and 0.8 * 0.75 = 0.6. Later both factors multiply:
    // 0.8 * 0.5 * 0.5 = 0.2.
    advance(500);
    EXPECT_NEAR(level(following), 0.6, kTick);
    advance(600);
    PlaySound::setBgSoundScale(0.5);
    advance(20);
    EXPECT_EQ(level(following), 0.2);
    EXPECT_EQ(level(plain), 1);
    // A plain sound takes the factors once, when it starts: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(level(play(first, "new", {.group = "bg"})), 0.25);
}

TEST_F(PlaySoundTest, ASceneChangeKeepsOnlyMusicThatIsNotHeavilyDucked) {
    const auto music = play(first, "music", {.type = 3, .group = "bg"});
    const auto effect = play(second, "effect");
    PlaySound::registerSound("走", "链甲走", "SoundLib", 0.5);
    PlaySound::setBgSoundScale(0.6);
    advance(20);
    PlaySound::init();
    advance(20);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(level(music), 0.6);
    EXPECT_EQ(PlaySound::aliasVolume("走"), 1);

    // At 0.6 the music outlived init(); at 0.4 it is ended, its callback is called and the group
    // factor returns to 1.
    PlaySound::setBgSoundScale(0.4);
    PlaySound::init();
    advance(20);
    EXPECT_THAT(ended, ElementsAre("music"));
    EXPECT_EQ(PlaySound::groupVolumeScale("bg"), 1);
}

TEST_F(PlaySoundTest, AChannelKeepsItsListenersAndLoopsThroughAPause) {
    const auto looping = play(mp3(1000), "looping", {.loopNum = 2});
    const auto held = play(first, "held", {.group = "voice"});
    int completions = 0;
    looping->addEventListener(SoundChannel::SOUND_COMPLETE, [&] { ++completions; });
    advance(400);
    // The two pauses are separate: startAll() leaves the group held at 400 ms. The other sound has
    // then played 400 + 1500 = 1900 ms, which is 900 into its second round.
    PlaySound::pauseGroup("voice");
    PlaySound::pauseAll();
    advance(5000);
    PlaySound::startAll();
    advance(1500);
    EXPECT_NEAR(looping->position(), 900, 1);
    EXPECT_NEAR(held->position(), 400, 1);

    PlaySound::startGroup("voice");
    advance(200);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(held->position(), 600, 1);
}

TEST_F(PlaySoundTest, BadBytesAndFailingCallbacksHarmNothing) {
    EXPECT_FALSE(PlaySound::play(nullptr));
    EXPECT_FALSE(PlaySound::play(make<Bytes>("no sound")));
    EXPECT_THAT(PlaySound::SoundBaCatch, IsEmpty());

    play(first, "older");
    // Waits out the short span in which a repeat would only return the running channel. The
    // failing callback belongs to the newer sound and runs first, so "older" shows that the rest
    // are still called.
    advance(60);
    PlaySound::play(first, {.finRet = [] { fail("broken"); }});
    PlaySound::stop(first);
    EXPECT_TRUE(takeError("PlaySoundErr3:broken"));
    EXPECT_THAT(ended, ElementsAre("older"));
}

TEST_F(PlaySoundTest, ACheckFiresOnceAtTheEndOrTheTimeOut) {
    const auto note = [this](const char* name) { return Function([=, this] { ended.push_back(name); }); };
    const Function removed = note("removed");
    const auto longer = PlaySound::play(first);
    SoundPlayCompleteCheck::check(PlaySound::play(mp3(300)), note("end"));
    SoundPlayCompleteCheck::check(longer, note("time-out"));
    SoundPlayCompleteCheck::check(PlaySound::play(mp3(200)), removed);
    // NaN means no time-out: this check is still waiting when dispose() drops it, before the sound
    // reaches its end at 3000 ms.
    SoundPlayCompleteCheck::check(PlaySound::play(second), note("disposed"), kNaN);
    SoundPlayCompleteCheck::check(nullptr, note("no channel"));
    SoundPlayCompleteCheck::remove(removed);
    advance(1100);
    // The time-out calls the callback but does not stop the sound.
    EXPECT_TRUE(longer->isPlaying());

    SoundPlayCompleteCheck::dispose();
    advance(3000);
    EXPECT_THAT(ended, ElementsAre("end", "time-out"));
}

}  // namespace
}  // namespace quorin::test
