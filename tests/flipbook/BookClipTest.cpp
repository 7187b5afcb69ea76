#include "flipbook/FlipBookTest.h"
#include "flipbook/ZBookClip.h"
#include "flipbook/ZFlipBookClip.h"
#include "movie/clip/ZClip.h"

namespace quorin::test {
namespace {

class BookClipTest : public FlipBookTest {
public:
    BookClipTest() {
        library.picture("page", kW + 1, kH, 0xFFFFFF).picture("spread", 400, kH).picture("button", 40, 40);
        library.clip("face", still({placed("page", "bg")}));
        for (const std::string_view pair : {"A", "B", "C"})
            library.clip(pair, still({placed("face", "left"), placed("face", "right", kW + 1)}));
    }

    /// A book clip whose layers are `keyframes`, the first at the back, placed so that its binding stands at
    /// `kBinding`.
    Ref<ZBookClip> bookOf(std::initializer_list<Value> keyframes, std::optional<ClipRecord> given = {}) {
        const ClipRecord clip = given ? *given : still(keyframes);
        library.clip("zbook", clip);
        auto made = root->addNew<ZBookClip>(Value(library), "zbook");
        made->setPosition(kBinding.x - kW, kBinding.y);
        // As a screen's layout does.
        made->setTouchable(true);
        if (made->zfm) record(made->zfm);
        return made;
    }
};

TEST_F(BookClipTest, OnePairGivesTheFixedLeftPageAndOneSheetBackedByACopy) {
    const auto clip = bookOf({placed("A", "A")});
    ASSERT_TRUE(clip->zfm);
    const auto faces = clip->getPapers();
    ASSERT_EQ(faces.size(), 3u);
    const auto index = clip->getChildByName("A").as<Sprite>();
    EXPECT_EQ(index->getChildByName("left"), faces[0]);
    EXPECT_EQ(index->getChildByName("right"), faces[1]);
    const auto back = faces[2].as<ZClip>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mcName(), "face");
    EXPECT_NE(back, faces[0]);
    EXPECT_EQ(clip->getChildByName("bg"), nullptr);
    EXPECT_EQ(clip->getPapers(1), (std::vector{faces[0], faces[1]}));
    EXPECT_THAT(clip->getPapers(3), IsEmpty());
}

TEST_F(BookClipTest, TheTopMostPairIsTheFirstSpreadAndAPictureIsCutInHalves) {
    const auto clip = bookOf({placed("C", "C"), placed("B", "B"), placed("A", "A")});
    clip->setSpeed(0);
    const auto byName = [&](std::string_view pair, std::string_view side) {
        return clip->getChildByName(pair).as<Sprite>()->getChildByName(side);
    };
    EXPECT_EQ(clip->getPapers(1), (std::vector{byName("A", "left"), byName("A", "right")}));
    EXPECT_EQ(clip->getPapers(2), (std::vector{byName("B", "left"), byName("B", "right")}));
    EXPECT_EQ(clip->getPapers(3), (std::vector{byName("C", "left"), byName("C", "right")}));

    const auto pictures = bookOf({placed("spread", "")});
    ASSERT_TRUE(pictures->zfm);
    const auto halves = pictures->getPapers();
    EXPECT_EQ(halves[0]->width(), 200);
    EXPECT_EQ(halves[0]->name, "left");
    EXPECT_EQ(halves[1]->name, "right");
}

TEST_F(BookClipTest, WithBothButtonsAShortTouchIsATapThatTurnsAndALongerOneADrag) {
    // The default screen has a power scale of 0.5, so a touch becomes a drag after 20 stage units.
    const auto clip =
        bookOf({placed("C", "C"), placed("B", "B"), placed("A", "A"),
                placed("button", "下一页", 2 * kW - 40, kH - 40), placed("button", "上一页", 0, kH - 40)});
    clip->setSpeed(0);
    const Point inNext = kBinding + Point{kW - 20, kH - 20};
    Input::touchBegin(inNext + Point{-19, 0});
    Input::touchMove(inNext);
    Input::touchEnd(inNext);
    EXPECT_EQ(clip->currPage(), 2);
    EXPECT_THAT(events, testing::UnorderedElementsAre("CLICK", "START 2", "END 2"));
    // The previous button comes back, fading in.
    const auto prevButton = clip->prevD;
    EXPECT_TRUE(prevButton->parent());
    EXPECT_LT(prevButton->alpha(), 1);
    advance(300);
    EXPECT_EQ(prevButton->alpha(), 1);

    events.clear();
    Input::touchBegin(inNext + Point{-20, 0});
    Input::touchMove(inNext);
    EXPECT_THAT(events, ElementsAre("START 3"));
    Input::touchEnd(inNext);
    advance(1000);

    // At the last spread the next button stays away.
    clip->next();
    EXPECT_EQ(clip->currPage(), 3);
    EXPECT_FALSE(clip->nextD->parent());
    EXPECT_TRUE(prevButton->parent());
}

TEST_F(BookClipTest, OnlyTheShownFacesTakeTouchesAndHotAreasLimitWhereATouchBegins) {
    const auto clip = bookOf(
        {},
        still({placed("B", "B"), placed("A", "A")})
            .at("areaObject", 0, Value::list({Value::record({{"x", kW}, {"y", 0}, {"w", kW}, {"h", 50}})})));
    clip->setSpeed(0);
    const auto faces = clip->getPapers();
    const auto touchable = [&] {
        std::vector<bool> flags;
        for (const auto& face : faces) flags.push_back(face->touchable());
        return flags;
    };
    EXPECT_EQ(touchable(), (std::vector<bool>{true, true, false, false, false}));

    drag({80, 180}, {-80, 180});
    advance(1000);
    EXPECT_EQ(clip->currPage(), 1);
    drag({80, 20}, {-80, 20});
    advance(1000);
    EXPECT_EQ(clip->currPage(), 2);
    EXPECT_EQ(touchable(), (std::vector<bool>{false, false, true, true, false}));
}

}  // namespace
}  // namespace quorin::test
