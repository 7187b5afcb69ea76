/*
 * Checks how pictures arrive on screen: the loading box that swaps a spinner for its picture, the
 * cover that takes taps during a wait, and the full-screen overlay that shows progress. The
 * fixture provides the libraries that these use, and the tests then step time with advance, since
 * loading, fading and letting a library go are spread over time. The cover and the overlay are
 * single shared instances, so several tests end by checking that the instance is gone and the root
 * is empty.
 */
#include "UITest.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "platform/display/NativeStage.h"
#include "platform/font/TextField.h"
#include "platform/picture/PictureFile.h"
#include "runtime/codec/Xml.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "ui/ZLoading.h"
#include "ui/ZMaskLoading.h"

namespace quorin::test {
namespace {

class LoadingTest : public UITest {
public:
    LoadingTest() {
        provideLibrary("maskloading", "ui",
                       ClipLibrary()
                           .picture("ring", 20, 20)
                           .clip("root", still({placed("ring", "")}))
                           .clip("tip", still({placed("ring", ""), textAt("tip_txt", 0, 30, 200)})));
        provideLibrary("icons", "prop", library.clip("root", still({placed("plate", "", -50, -50)})));
    }

    // Twice as wide as it is high, so that the scale types give different bounds and cannot be
    // mistaken for one another.
    Ref<DisplayLoading> wideBox() {
        const auto box = root->addNew<DisplayLoading>();
        box->setSize(200, 100);
        return box;
    }
    static bool isLoaded(std::string_view name) {
        return ZAssetManager::getInstance()->getLibObj(name).isPresent();
    }
    static std::string tipOf(const Ref<Sprite>& overlay) {
        return Util::findDisplayByName(overlay, "tip_txt").as<ZTextField>()->text();
    }
};

TEST_F(LoadingTest, ABoxFitsItsSpinnerAndThenItsPicture) {
    const auto box = wideBox();
    box->setColor(0x808080);
    // The spinner keeps its own size of 50 and stands in the middle: (200 - 50) / 2 = 75 and (100
    // - 50) / 2 = 25.
    EXPECT_THAT(box->localBounds(), isNear(Rect{75, 25, 50, 50}));

    // Type 1 keeps the picture whole within the height, so it is 100 wide and starts at (200 -
    // 100) / 2 = 50. Type 2 fills the width and hangs over by 50 above and below. Type 0 stretches
    // each side on its own. It comes last because the XML case below relies on it still being set.
    const std::pair<int, Rect> fits[] = {
        {1, {50, 0, 100, 100}}, {2, {0, -50, 200, 200}}, {0, {0, 0, 200, 100}}};
    for (const auto& [type, expected] : fits) {
        box->autoScaleType = type;
        box->showLib("icons", "res/prop", "dot");
        EXPECT_THAT(box->localBounds(), isNear(expected));
    }
    // The source is written with a backslash and a file extension, yet must lead to the same
    // library that showLib names as "icons". The colour given to the box before anything was
    // loaded must reach this content too.
    box->showXML(Xml::parse(R"(<img src="prop\icons.zmc"/>)"));
    EXPECT_TRUE(box->sd.as<ZClip>());
    EXPECT_THAT(box->localBounds(), isNear(Rect{0, 0, 200, 100}));
    EXPECT_EQ(box->sd->color(), 0x808080u);
}

// Three requests go to one box. The first library still finishes loading, but only one LOADING_FIN
// may be heard; a second would mean that the late answer had been taken for the current request.
// The last request asks for a symbol that does not exist, so its failure callback runs with the
// argument handed in beside it.
TEST_F(LoadingTest, AReusedBoxIgnoresTheAnswerToItsEarlierRequest) {
    writeLibrary("slow", "book/ico", Value::record({{"mcObjs", Value::record()}}));
    const auto box = wideBox();
    listen(box, {DisplayLoading::EVENT_LOADING_FIN});
    const Function failed = [&](const std::string& what) { heard.push_back(what); };
    box->showXML(Xml::parse(R"(<img src="ico/slow.zmc"/>)"), "book");
    box->showLib("icons", "res/prop", "dot");
    box->showLib("icons", "res/prop", "none", {}, false, failed, {"no such icon"});
    advance(1000);
    EXPECT_TRUE(isLoaded("slow"));
    EXPECT_THAT(heard, ElementsAre("LOADING_FIN", "no such icon"));
}

TEST_F(LoadingTest, ABoxThatFindsALibraryStillReadingItsPicturesWaitsForThem) {
    // The page's name "p", the imagePath and the file written below have to agree, or the flask
    // never gets its picture.
    const auto atlas = R"(<a imagePath="p.png"><s name="flask" x="0" y="0" width="8" height="8"/></a>)";
    writeLibrary("potions", "prop",
                 ClipLibrary("potions")
                     .clip("root", still({placed("flask", "")}))
                     .set("imgArr", Value::list({Value::record({{"name", "p"}, {"xmlStr", atlas}})})));
    writeAppFile("/res/prop/potions/p.png", encodePng(*make<Picture>(8, 8, 0xFFFF0000)));

    // The bag's cell asks first; the battle bag's slot asks once the library is known but before its page
    // has come, and is shown the potion all the same, with no missing picture on the way.
    const auto cell = wideBox();
    cell->showLib("potions", "res/prop");
    // Stops as soon as the library is registered. A fixed wait could run past the short gap before
    // the page arrives, and the slot would then no longer test the waiting.
    ASSERT_TRUE(advanceUntil([] { return isLoaded("potions"); }, 1000));
    const auto slot = wideBox();
    slot->showLib("potions", "res/prop");
    advance(1000);
    for (const auto& box : {cell, slot}) {
        ASSERT_TRUE(box->sd.as<ZClip>());
        EXPECT_THAT(box->localBounds(), isNear(Rect{0, 0, 200, 100}));
    }
}

TEST_F(LoadingTest, ALibraryGoesASecondAfterItsLastBox) {
    // The final true makes the box let its library go once it is disposed of, after a delay.
    const auto useOnce = [&] {
        const auto box = wideBox();
        box->showLib("icons", "res/prop", "dot", {}, true);
        return box;
    };
    useOnce()->dispose();
    advance(500);
    // Asks again halfway through the delay. At 1500 ms the first box's second has long run out, so
    // the library is still there only if the new box holds it. Its own disposal then starts a full
    // second anew.
    const auto latecomer = useOnce();
    advance(1000);
    EXPECT_TRUE(isLoaded("icons"));
    latecomer->dispose();
    advance(1100);
    EXPECT_FALSE(isLoaded("icons"));
}

TEST_F(LoadingTest, TheCoverStaysForEveryIdAndSparesTheSpinnersLibrary) {
    const auto box = wideBox();
    const auto cover = ZMaskLoading::getInstance();
    cover->show("支付");
    cover->show({}, "请稍候");
    // Closing without an id ends just the show without an id. The cover stays for "支付" and keeps
    // the text that was set last.
    cover->close();
    EXPECT_EQ(tipOf(cover), "请稍候");
    EXPECT_TRUE(cover->contains(screen->stage()->hitTest({5, 5})));
    cover->close("支付");
    EXPECT_FALSE(ZMaskLoading::instance);
    // The box is still showing its spinner from this library, so the cover's end must not unload
    // it. Once the box is gone, a fresh cover is opened and closed to let the library go.
    EXPECT_TRUE(isLoaded("maskloading"));

    box->dispose();
    ZMaskLoading::getInstance()->close();
    EXPECT_FALSE(isLoaded("maskloading"));
}

TEST_F(LoadingTest, TheOverlayHoldsBackProgressAndOutlivesSceneAndFade) {
    provideLibrary(
        "Loading", "other",
        library.clip("root", still({placed("plate", "bg", 0, 0, 8, 6), placed("dot", "进度条底", 50, 500, 40),
                                    placed("dot", "progress", 50, 500), placed("dot", "马"),
                                    textAt("tip_txt", 0, 400, 800)})));
    const auto overlay = ZLoading::getInstance();
    overlay->showLabel("登录中");
    overlay->show();
    // The label set before show is not written at once; it appears after the overlay has held it
    // back for a while.
    EXPECT_EQ(tipOf(overlay), "");
    advance(550);
    EXPECT_EQ(tipOf(overlay), "登录中");
    EXPECT_THAT(overlay->bounds(), isNear(Rect{0, 0, 1024, 768}));

    Util::turnStage();
    overlay->progress(0.259);
    advance(550);
    // The percentage is cut, not rounded: 25.9 becomes 25. The figure beside the bar uses the
    // exact value and stands at 50 + 103.6 = 153.6.
    EXPECT_EQ(tipOf(overlay), "25%");
    EXPECT_NEAR(Util::findDisplayByName(overlay, "马")->x(), 50 + 400 * 0.259, kRounding);

    ZLoading::hiddenDispose();
    advance(300);
    // Showing again in the middle of the fade has to cancel it, or the overlay would vanish while
    // it is needed. The second hiddenDispose runs undisturbed and removes it within 550 ms.
    overlay->show();
    advance(1000);
    EXPECT_EQ(overlay->alpha(), 1);
    ZLoading::hiddenDispose();
    advance(550);
    EXPECT_FALSE(ZLoading::instance);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(LoadingTest, WithoutItsClipTheOverlayWritesOnTheNativeStage) {
    installFileHooks();
    allowErrors("oading");
    ZLoading::getInstance()->show();
    ZLoading::instance->progress(0.5);
    advance(1000);
    // The reference taken here keeps the text field alive after the overlay is disposed of, so its
    // missing parent can be checked at the end.
    const auto line = NativeStage::instance()->getChildAt(0).as<TextField>();
    EXPECT_EQ(line->text(), "50%");
    EXPECT_THAT(line->bounds().center(), isNear(Point{512, 384}, 1));
    ZLoading::disposeInstance();
    EXPECT_FALSE(line->parent());
}

}  // namespace
}  // namespace quorin::test
