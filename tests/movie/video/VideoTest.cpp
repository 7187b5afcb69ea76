/*
 * Plays short generated MP4 files through the engine's video classes and checks where the picture
 * lies, what a screenshot shows, the order of events and what is left afterwards. A test writes
 * its file, starts it, lets time pass with advance or advanceUntil and then compares. As the
 * colour turns from red to blue after one second, a single pixel tells which part of a video is on
 * screen. The finish listener, the outro callback and the display listeners append to one list, so
 * comparisons cover their order among each other.
 */
#include <gmock/gmock.h>

#include "game/world/ZWorld.h"
#include "movie/video/ZPlaneVideo.h"
#include "movie/video/ZStreamVideo.h"
#include "movie/video/ZVideoDisplay.h"
#include "movie/video/ZVideoImage.h"
#include "platform/audio/codec/MediaWriter.h"
#include "platform/display/NativeStage.h"
#include "platform/picture/PictureFile.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kRed = 0xFFE02020;
constexpr uint32_t kBlue = 0xFF2040E0;
constexpr uint32_t kGreen = 0xFF20C040;
// Tolerance for pixels that went through the video encoder, which does not give colours back
// exactly. PNG pictures are compared without it.
constexpr int kLossy = 12;

class VideoTest : public EngineTest {
protected:
    VideoTest() : EngineTest(240, 108) {
        installFileHooks();
        player->addFinListener([this] { events.emplace_back("finished"); });
    }

    /// 96 by 54: red for a second, and then blue.
    static std::string writeVideo(int seconds) {
        // At 10 frames a second, frames 0 to 9 make up the first second.
        const auto paintFrame = [](int frame, std::span<uint32_t> pixels) {
            std::fill(pixels.begin(), pixels.end(), frame < 10 ? kRed : kBlue);
        };
        return writeAppFile(fmt::format("/res/video/{}.mp4", seconds),
                            MediaWriter::encodeMp4({96, 54, 10, seconds * 10, paintFrame}));
    }

    void listenTo(const Ref<Sprite>& video) {
        for (const Key type : {ZVideoDisplay::EVENT_INIT_FIN, ZVideoDisplay::EVENT_PLAY_COMPLETE,
                               ZVideoDisplay::EVENT_DISPOSE}) {
            video->addEventListener(type, [this](const Event& event) { events.push_back(event.type.str()); });
        }
    }

    const Ref<ZPlaneVideo> player = ZPlaneVideo::getInstance();
    const Function outStart = [this] { events.emplace_back("out"); };
    std::vector<std::string> events;
};

TEST_F(VideoTest, AFullScreenVideoHidesTheGameAndPlaysToItsEnd) {
    player->playFromPath(writeVideo(3), 0);
    advance(200);
    // Mode 0 fills the width: 240 wide needs 240 * 9 / 16 = 135 high, and (108 - 135) / 2 = -13.5
    // comes out as -14.
    EXPECT_EQ(player->rect(), (Rect{0, -14, 240, 135}));

    player->playFromPath(writeVideo(2), 1, {}, {}, outStart);
    advance(200);
    // Mode 1 fits the height: 108 high gives 192 wide and leaves (240 - 192) / 2 = 24 at each
    // side, so x = 10 is black.
    EXPECT_EQ(player->rect(), (Rect{24, 0, 192, 108}));
    EXPECT_THAT(screenshot(), AllOf(hasPixel(120, 50, kRed, kLossy), hasPixel(10, 50, 0xFF000000)));
    advance(1300);
    EXPECT_THAT(screenshot(), hasPixel(120, 50, kBlue, kLossy));

    ASSERT_TRUE(advanceUntil([] { return logged("视频播放完毕") > 0; }, 700));
    advance(50);
    // The end of the video is not yet the end of playback: the game stays hidden for a while after
    // the log line.
    EXPECT_TRUE(player->isPlaying() && !screen->visible);
    advance(3000);
    EXPECT_TRUE(!player->isPlaying() && screen->visible);
    // Two starts give one finish, because the second replaced the first, and outStart stays silent
    // when no outro is named.
    EXPECT_THAT(events, ElementsAre("finished"));
}

TEST_F(VideoTest, AnIntroEndsTheWorldAndAnOutroCoversTheReturn) {
    writeAppFile("/res/video/in.png", encodePng(*make<Picture>(8, 8, kBlue)));
    writeAppFile("/res/video/out.png", encodePng(*make<Picture>(8, 8, kGreen)));
    // Without the game's brush picture the wipe of the outro gives up at once.
    allowErrors("shuaxiao.png");
    const auto world = ZWorld::instance = root->addNew<ZWorld>();
    player->playFromPath(writeVideo(1), 1, "in.png", "out.png", outStart);
    ASSERT_TRUE(advanceUntil([&] { return !events.empty(); }));
    EXPECT_TRUE(world->isDisposed() && !screen->visible);

    ASSERT_TRUE(advanceUntil([] { return logged("视频播放完毕") > 0; }));
    EXPECT_THAT(screenshot(), AllOf(hasPixel(120, 50, kGreen), hasPixel(10, 50, 0xFF000000)));
    advance(120);
    EXPECT_THAT(events, ElementsAre("out", "finished"));
    EXPECT_EQ(NativeStage::instance()->numChildren(), 0);
}

TEST_F(VideoTest, WhatIsMissingNeverLeavesTheGameWaiting) {
    player->playFromPath("/nowhere.mp4");
    EXPECT_TRUE(takeError("没有找到文件:/nowhere.mp4"));
    EXPECT_FALSE(player->isPlaying());

    player->playFromPath(writeAppFile("/res/video/broken.mp4", "no video"));
    advance(300);
    EXPECT_TRUE(takeError("没有找到视频: "));

    player->playFromPath(writeVideo(1), 1, "lost.png", "gone.png", outStart);
    ASSERT_TRUE(advanceUntil([&] { return !player->isPlaying(); }));
    EXPECT_TRUE(takeError("lost.png") && takeError("gone.png"));
    // The two unplayable files add one finish between them. The playable one still reports its
    // outro and its finish, though both pictures are missing.
    EXPECT_THAT(events, ElementsAre("finished", "out", "finished"));
    EXPECT_TRUE(screen->visible);
}

TEST_F(VideoTest, AVideoInTheTreeShowsEndsAndDisposesItself) {
    const auto image = root->addNew<ZVideoImage>();
    listenTo(image);
    image->playFromPath(writeVideo(2));
    advance(500);
    image->stop();
    advance(3000);
    // Stopped at half a second, the video still shows red 3 seconds later.
    EXPECT_THAT(screenshot(), hasPixel(40, 20, kRed, kLossy));

    image->play();
    advance(2000);
    image->dispose();
    EXPECT_THAT(events, ElementsAre("EVENT_INIT_FIN", "EVENT_PLAY_COMPLETE", "EVENT_DISPOSE"));
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_THAT(ZVideoImage::videoDispose, IsEmpty());
}

TEST_F(VideoTest, ALoopGoesBackASecondEarlyAndOutlastsAPause) {
    const auto display = root->addNew<ZVideoDisplay>();
    listenTo(display);
    display->isLoop = display->playCompleteDispose = true;
    display->playFromPath(writeVideo(3));
    advance(2500);
    // The 3 second loop turns back at 2 seconds, so after 2.5 it shows the picture of 0.5, which
    // is red; a straight run would show blue here.
    EXPECT_THAT(screenshot(), hasPixel(40, 20, kRed, kLossy));
    Util::pauseAll(true);
    advance(5000);
    Util::pauseAll(false);
    EXPECT_THAT(events, ElementsAre("EVENT_INIT_FIN"));

    display->isLoop = false;
    display->playFromPath(writeVideo(1));
    EXPECT_EQ(ZVideoImage::videoDispose.size(), 1u);
    advance(1500);
    // No EVENT_DISPOSE arrives, although it is listened for and the display disposes itself on
    // completion.
    EXPECT_THAT(events, ElementsAre("EVENT_INIT_FIN", "EVENT_INIT_FIN", "EVENT_PLAY_COMPLETE"));
    EXPECT_TRUE(display->isDisposed());
}

TEST_F(VideoTest, AnOverlayCoversTheWindowAndASceneChangeClosesItsStream) {
    // No reference is kept here, so the overlay has to stay alive by itself until its video ends.
    make<ZStreamVideo>()->playFromPath(writeVideo(1));
    advance(300);
    // x = 235 lies beyond 216, where a picture fitted to the height would end.
    EXPECT_THAT(screenshot(), hasPixel(235, 104, kRed, kLossy));
    advance(1000);
    EXPECT_EQ(NativeStage::instance()->numChildren(), 0);

    Util::turnStage();
    settle();
    EXPECT_EQ(Census::count("VideoStream") + Census::count("ZStreamVideo"), 0);
}

}  // namespace
}  // namespace quorin::test
