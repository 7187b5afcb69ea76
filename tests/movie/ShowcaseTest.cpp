/*
 * Runs packed sample content through the whole engine and judges the result by labels, sound and
 * pixels. The first test plays a scene, freezes it, drops and restores the graphics context, and
 * expects the same picture afterwards. The second plays a video and expects it to dispose of
 * itself at the end.
 */
#include "game/text/ZTextField.h"
#include "movie/ZSkeletonClip.h"
#include "movie/clip/ZClip.h"
#include "movie/video/ZVideoImage.h"
#include "platform/audio/AudioDevice.h"
#include "platform/gpu/GpuContext.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// Plays the sample content that shows one of everything, from its packed files.
class ShowcaseTest : public EngineTest {
protected:
    ShowcaseTest() : EngineTest(1280, 720) { useSampleContent(); }

    static Value load(std::string_view name) {
        Value library;
        // The library arrives through a callback, so the clock is advanced until the value is no
        // longer undefined. If it never arrives, the expectation fails and an undefined value is
        // returned.
        ZAssetManager::load(name, "other", [&](const Value& libObj) { library = libObj; });
        EXPECT_TRUE(advanceUntil([&] { return !library.isUndefined(); }));
        return library;
    }

    // The class is a parameter so that frame clips and skeleton clips are placed and started by
    // the same code.
    template <class Clip>
    void addWalker(const Value& library, std::string_view clip, double x) {
        const auto walker = root->addNew<Clip>(library, clip);
        walker->setPosition(x, 680);
        walker->gotoPlayLabel("走");
    }
};

TEST_F(ShowcaseTest, PlaysAndLooksTheSameAfterALossOfTheContext) {
    const Value library = load("展示");
    const Value plain = load("lantern");
    const Value skin = load("红衣守灯人");
    // Recording starts before the show is created, so sounds from its first frames are included.
    AudioDevice::startRecording();

    const auto show = root->addNew<ZClip>(library, "root", ClipOptions{.isAutoSetFilters = true});
    show->gotoPlayLabel("开始");
    addWalker<ZClip>(plain, "root", 500);
    addWalker<ZClip>(skin, "root", 640);
    addWalker<ZSkeletonClip>(library, "守灯人", 780);
    const auto letter = root->addNew<ZTextField>(
        R"(<div valign="center">守灯人<img src="other/展示" mcName="gem" width="30" height="36"/>说：<font color="#ffb347">余烬</font>未冷。)"
        R"(<a onclick="more">详情</a></div>)",
        24, TextStyle{.color = 0xF3E6C9, .w = 740});
    show->getChildByName("圆形遮罩")->setMember("ratio", 0.7);
    letter->setPosition(260, 452);

    advance(2700);
    // After 2700 ms the opening label has given way to the looping one, and the text field already
    // counts the second round.
    EXPECT_EQ(show->getCurrLabel(), "循环");
    EXPECT_EQ(show->childAs<ZTextField>("rounds_txt")->text(), "第2圈");
    EXPECT_TRUE(
        std::ranges::any_of(AudioDevice::takeRecording(), [](const Sample& s) { return s.left != 0; }));

    // The scene has to stand still before the picture is taken, or the two screenshots would show
    // different moments.
    Util::pauseAll(true);
    const auto before = screenshot();
    savePng(before, "showcase");
    GpuContext::loseAndRestore();
    Util::setIsPauseing(false);
    ZSetTimeout::startTimeout();
    // Time runs on for 3 s after the context returns, and the picture must still match the one
    // taken before the loss.
    advance(3000);
    EXPECT_THAT(screenshot(), looksLike(before));
}

TEST_F(ShowcaseTest, TheSampleVideoPlaysToItsEnd) {
    const auto video = root->addNew<ZVideoImage>();
    video->playFromPath(Util::applicationDirectoryPath + "/res/video/yujin.mp4");
    advance(1800);
    EXPECT_GT(countPixels(screenshot(), 0xFFF0722C, 30), 200) << "the flame has grown";
    // The video is still showing at 1800 ms and has ended by 2400 ms.
    advance(600);
    EXPECT_TRUE(video->isDisposed());
}

}  // namespace
}  // namespace quorin::test
