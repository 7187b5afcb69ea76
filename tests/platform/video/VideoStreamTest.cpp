/*
 * Plays small videos encoded on the spot and checks the pictures, sound and events that come out.
 * The picture carries its own frame number as the width of a red bar, so a test can read from the
 * rendered pixels which frame is shown. The fixture writes the bytes to a file, starts the stream
 * and collects event names in order. Tests wait for an event first and then advance virtual time,
 * since positions are counted from the start.
 */
#include "platform/video/VideoStream.h"

#include <httplib.h>

#include <fstream>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/codec/MediaWriter.h"
#include "platform/display/Image.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Texture.h"
#include "runtime/Random.h"
#include "support/GameTest.h"
#include "support/Pixels.h"
#include "support/Tones.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

/// Two seconds at ten frames a second: a red bar that grows by 8 pixels a frame over blue, above a green
/// strip. The first second is silent.
std::string sampleVideo() {
    auto sound = tone(2000, 0.5f, 0.5f);
    std::fill_n(sound.begin(), kSampleRate, Sample());
    const auto paintFrame = [](int frame, std::span<uint32_t> pixels) {
        for (int i = 0; i < std::ssize(pixels); ++i) {
            // i / 170 is the row and i % 170 the column: rows 64 to 95 are green, and the bar
            // reaches 160 of 170 columns in the last frame, so some blue always remains.
            pixels[i] = i / 170 >= 64 ? 0x20C040 : i % 170 < 8 * (frame + 1) ? 0xE02020 : 0x2040E0;
        }
    };
    return MediaWriter::encodeMp4({170, 96, 10, 20, paintFrame, sound});
}

class VideoStreamTest : public GameTest {
protected:
    VideoStreamTest() {
        for (const Key type : {VideoStream::EVENT_METADATA, VideoStream::EVENT_START,
                               VideoStream::EVENT_NOT_FOUND, VideoStream::EVENT_COMPLETE}) {
            stream->addEventListener(type,
                                     [this](const Event& event) { events.push_back(event.type.str()); });
        }
    }
    // The listeners write to events, which is destroyed before stream, so the stream is shut down
    // while both still exist.
    ~VideoStreamTest() override { stream->dispose(); }

    void playBytes(const std::string& bytes) {
        const std::string path = std::string(tempDir()) + "/video.mp4";
        // The temporary stream closes the file at the end of this statement, so play() finds it
        // complete.
        std::ofstream(path, std::ios::binary) << bytes;
        stream->play(path);
    }
    bool await(const std::string& type) {
        // Looks at the last event alone; an event already followed by another is not found, and
        // the wait runs to its limit.
        return advanceUntil([&] { return !events.empty() && events.back() == type; }, 5000);
    }
    Ref<Picture> shown() const { return paint(make<Image>(stream->texture()), 170, 96); }
    // Red pixels over 64 rows give the width, and adding 4 rounds it to whole steps of 8, as
    // encoding blurs the edge. Frame 9 has 80 columns: 84 / 8 - 1 = 9. Without any red the result
    // is -1.
    int shownFrame() const { return (countPixels(shown(), 0xFFE02020, 60) / 64 + 4) / 8 - 1; }

    Ref<VideoStream> stream = make<VideoStream>();
    std::vector<std::string> events;
};

TEST_F(VideoStreamTest, PlaysPicturesAndSoundInStepToTheEnd) {
    playBytes(sampleVideo());
    ASSERT_TRUE(await("start"));
    AudioDevice::startRecording();
    EXPECT_NEAR(stream->duration(), 2, 0.05);
    EXPECT_EQ(stream->videoWidth(), 170);
    EXPECT_EQ(shownFrame(), 0);

    advance(950);
    EXPECT_EQ(shownFrame(), 9);
    const auto picture = shown();
    savePng(picture, "video");
    // The bottom right corner shows that the picture is neither cropped nor shifted.
    EXPECT_THAT(picture, hasPixel(169, 95, 0xFF20C040, 8));
    // Losing the context wipes what the GPU held, so the stream must fill its texture again
    // without waiting for a new frame.
    GpuContext::loseAndRestore();
    EXPECT_THAT(shown(), looksLike(picture));

    // At 1.95 s the video must not be over yet.
    advance(1000);
    EXPECT_THAT(events, ElementsAre("metadata", "start"));
    advance(500);
    EXPECT_THAT(events, ElementsAre("metadata", "start", "complete"));
    EXPECT_EQ(shownFrame(), 19);
    const auto heard = AudioDevice::takeRecording();
    // The sound sets in at 1000 ms; 10 ms on either side are left out of the measurement.
    EXPECT_LT(levelOf(heard, &Sample::left, 0, 990), 0.02);
    EXPECT_NEAR(levelOf(heard, &Sample::left, 1010, 1990), 0.5, 0.04);
}

TEST_F(VideoStreamTest, PausesSeeksAndPlaysAgainAfterTheEnd) {
    playBytes(sampleVideo());
    // Paused before it has started: the start is still reported, but the position does not move.
    stream->pause();
    ASSERT_TRUE(await("start"));
    AudioDevice::startRecording();
    stream->seek(1.55);
    advance(1000);
    // 1.55 s lies in frame 15, which is shown while paused; a whole second later it is still
    // there, and silent.
    EXPECT_EQ(shownFrame(), 15);
    EXPECT_EQ(levelOf(AudioDevice::takeRecording(), &Sample::left, 0, 1000), 0);

    stream->resume();
    advance(200);
    // 1.55 s plus 200 ms is 1.75 s.
    EXPECT_EQ(shownFrame(), 17);
    EXPECT_NEAR(levelOf(AudioDevice::takeRecording(), &Sample::left, 40, 200), 0.5, 0.04);

    ASSERT_TRUE(await("complete"));
    // Seeking back after the end plays on without resume(); seeking past the end completes a
    // second time.
    stream->seek(0);
    advance(370);
    EXPECT_EQ(shownFrame(), 3);
    stream->seek(99);
    advance(100);
    EXPECT_THAT(events, ElementsAre("metadata", "start", "complete", "complete"));
}

TEST_F(VideoStreamTest, WhatIsNoVideoIsNotFound) {
    stream->play("/nowhere/video.mp4");
    EXPECT_TRUE(await("notFound"));
    for (const std::string& bytes :
         {sampleVideo().substr(0, 3000), MediaWriter::encodeMp3(tone(500, 1, 1))}) {
        events.clear();
        playBytes(bytes);
        // Leaves time for a second or belated event, which the comparison would then reveal.
        advance(100);
        EXPECT_THAT(events, ElementsAre("notFound"));
    }
}

TEST_F(VideoStreamTest, ADamagedVideoAlwaysComesToAnEnd) {
    const std::string whole = sampleVideo();
    for (int round = 0; round < 30; ++round) {
        std::string bytes = whole;
        for (int i = 0; i < 20; ++i)
            bytes[Random::below(static_cast<int>(bytes.size()))] = static_cast<char>(Random::below(256));
        events.clear();
        playBytes(bytes);
        // Damage may hit harmless or vital bytes, so either ending is right; what must not happen
        // is a stream that reports neither.
        EXPECT_TRUE(advanceUntil([&] {
            return !events.empty() && (events.back() == "complete" || events.back() == "notFound");
        })) << round;
    }
}

TEST_F(VideoStreamTest, StreamsFromTheWebAndMayBeDisposedByItsListener) {
    httplib::Server server;
    server.Get("/v.mp4",
               [bytes = sampleVideo()](const auto&, auto& reply) { reply.set_content(bytes, "video/mp4"); });
    // Binding before the thread starts makes the port known in time for the address.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    // Added after the fixture's listener, which therefore notes the event before the stream is
    // disposed. The fixture disposes it once more at the end, so a second call must do no harm.
    stream->addEventListener(VideoStream::EVENT_COMPLETE, [&] { stream->dispose(); });
    stream->play(fmt::format("http://127.0.0.1:{}/v.mp4", port));
    EXPECT_TRUE(await("complete"));
    EXPECT_FALSE(stream->texture());
    // Listening blocks its thread until the server is stopped, so join() would not return if it
    // came first.
    server.stop();
    serving.join();
}

}  // namespace
}  // namespace quorin::test
