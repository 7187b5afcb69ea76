/*
 * Plays generated tones through the mixer and checks what is heard, where a channel stands and
 * when it ends. Most tests move the clock with `advance` and take the mixed samples from a
 * recording, so their timing is exact. The last two play in real time through a chosen SDL driver
 * and wait on the event loop instead. Sounds come from bytes or a file; play hands out a channel,
 * or null when none can be had.
 */
#include "platform/audio/Sound.h"

#include <cstdlib>
#include <fstream>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/codec/MediaWriter.h"
#include "support/GameTest.h"
#include "support/Tones.h"

namespace quorin::test {
namespace {

using SoundTest = GameTest;

std::string toneMp3(double milliseconds) {
    return MediaWriter::encodeMp3(tone(milliseconds, 0.4f, 0.2f));
}

TEST_F(SoundTest, LoopsFromItsOffsetWithoutAGapAndCompletesOnce) {
    const auto sound = Sound::fromBytes(toneMp3(500));
    EXPECT_EQ(sound->length(), 500);
    EXPECT_FALSE(AudioDevice::isStarted());

    AudioDevice::startRecording();
    // Both passes start at the offset, so the sound lasts 2 * (500 - 200) = 600 ms. After 350 ms
    // the second pass is 50 ms old and the position is 250. The level around 300 ms would drop if
    // the seam had a gap.
    const auto channel = sound->play(200, 2);
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&] { ++completions; });
    advance(350);
    EXPECT_EQ(channel->position(), 250);
    EXPECT_EQ(completions, 0);
    advance(450);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(channel->position(), 500);

    const auto heard = AudioDevice::takeRecording();
    EXPECT_NEAR(levelOf(heard, &Sample::left, 290, 310), 0.4, 0.03);
    EXPECT_NEAR(levelOf(heard, &Sample::right, 0, 600), 0.2, 0.02);
    EXPECT_EQ(levelOf(heard, &Sample::left, 600, 800), 0);
}

TEST_F(SoundTest, TransformsScaleAndCrossTheSides) {
    // The sides are mixed before the volume applies: in the third case the left gets 0.5 * (0.4 +
    // 0.2) = 0.3 and the right nothing. A volume that is not a number silences the channel.
    const struct {
        SoundTransform transform;
        double left, right;
    } cases[] = {
        {{.volume = 2}, 0.8, 0.4}, {{1, 0, 1, 0, 0}, 0, 0.4},   {{0.5, 1, 0, 1, 0}, 0.3, 0},
        {{.volume = kNaN}, 0, 0},  {{.volume = 100}, 1.4, 1.4},  // Clipped to a square wave, not wrapped.
    };
    AudioDevice::startRecording();
    const auto channel = Sound::fromBytes(toneMp3(1000))->play();
    for (const auto& [transform, left, right] : cases) {
        channel->setSoundTransform(transform);
        advance(100);
        const auto heard = AudioDevice::takeRecording();
        EXPECT_NEAR(levelOf(heard, &Sample::left, 10, 100), left, 0.05) << transform.volume;
        EXPECT_NEAR(levelOf(heard, &Sample::right, 10, 100), right, 0.05) << transform.volume;
    }
}

TEST_F(SoundTest, AStoppedChannelKeepsItsPositionAndFreesItsVoice) {
    const auto sound = Sound::fromBytes(toneMp3(300));
    const auto first = sound->play();
    first->addEventListener(SoundChannel::SOUND_COMPLETE, [] { ADD_FAILURE(); });
    // Starts at 1 because `first` already holds a voice. The returned channels are dropped at
    // once, yet they go on playing and keep their voices, so the next play finds none free.
    for (size_t i = 1; i < Mixer::kMaxVoices; ++i) ASSERT_TRUE(sound->play());
    EXPECT_FALSE(sound->play());

    advance(120);
    first->stop();
    // An offset past the end with a huge loop count must neither hang nor hold its voice for long;
    // the count at the end shows that the channel is gone.
    EXPECT_TRUE(sound->play(9999, 100000));
    advance(400);
    EXPECT_EQ(first->position(), 120);
    EXPECT_EQ(Census::count("SoundChannel"), 1);
}

TEST_F(SoundTest, AFilePlaysWhileItLoadsAndAMissingOneIsLogged) {
    const std::string path = std::string(tempDir()) + "/乐曲.mp3";
    std::ofstream(path, std::ios::binary) << toneMp3(3000);
    const auto sound = Sound::fromFile(path);
    // The length is an estimate at first and becomes exact while the file loads during playback.
    EXPECT_NEAR(sound->length(), 3000, 60);
    const auto channel = sound->play(2000);
    advance(500);
    EXPECT_EQ(channel->position(), 2500);
    EXPECT_EQ(sound->length(), 3000);

    EXPECT_FALSE(Sound::fromFile(path + ".gone")->play());
    EXPECT_TRUE(takeError("乐曲.mp3.gone"));
}

TEST_F(SoundTest, RefusesWhatIsNoSoundAndPlaysWhatIsLeftOfACutOne) {
    for (const std::string& bytes :
         {std::string(), std::string(5000, '\xFF'), std::string("#EXTM3U\n/a.mp3\n")}) {
        EXPECT_THROW(Sound::fromBytes(bytes), Error);
    }
    const std::string whole = toneMp3(2000);
    EXPECT_NEAR(Sound::fromBytes(whole.substr(0, whole.size() / 2))->length(), 1000, 100);
}

TEST_F(SoundTest, MonoAtAnotherRateKeepsItsLengthAndLevel) {
    // One second of 8-bit mono at 8000 Hz, held at half of full scale.
    using namespace std::string_literals;
    // The s suffix makes a std::string of the full length; a plain literal would end at its first
    // zero byte.
    const auto wav =
        "RIFF\x64\x1F\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1F\0\0\x40\x1F\0\0\1\0\x08\0data\x40\x1F\0\0"s;
    // 8-bit samples are centred on 128, so 0xC0 is (192 - 128) / 128 = 0.5, which is 16384 in 16
    // bits.
    const auto sound = Sound::fromBytes(wav + std::string(8000, '\xC0'));
    EXPECT_NEAR(sound->length(), 1000, 1);
    AudioDevice::startRecording();
    sound->play();
    advance(100);
    const Sample last = AudioDevice::takeRecording().back();
    EXPECT_NEAR(last.left, 16384, 50);
    EXPECT_EQ(last.left, last.right);
}

void playInRealTime(const char* driver, bool isAudible) {
    // Must come before play: loading a sound does not start the device, and SDL reads the driver
    // name when its audio starts.
    setenv("SDL_AUDIODRIVER", driver, 1);
    const auto channel = Sound::fromBytes(toneMp3(100))->play();
    EXPECT_EQ(AudioDevice::isAudible(), isAudible);
    EXPECT_TRUE(EventLoop::runUntil([&] { return !channel->isPlaying(); }, 10'000));
    EXPECT_EQ(channel->position(), 100);
}

TEST(AudioDeviceTest, ADeviceDrivesTheMixer) {
    playInRealTime("dummy", true);
}

TEST(AudioDeviceTest, WithoutADeviceSoundsStillEnd) {
    playInRealTime("no such driver", false);
}

}  // namespace
}  // namespace quorin::test
