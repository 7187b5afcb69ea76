#include "game/effect/ZBookEffect.h"

#include "flipbook/FlipBookTest.h"
#include "support/Pixels.h"
#include "support/runner/Folders.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

class BookEffectTest : public FlipBookTest {
public:
    BookEffectTest() {
        root->addNew<Quad>(512, 768, 0xCC3333);
        root->addNew<Quad>(512, 768, 0x3333CC)->setX(512);
    }
};

TEST_F(BookEffectTest, TurnsTheScreenOverToTheNextDisplayAndFadesAway) {
    int finished = 0;
    const auto next = make<Quad>(1024, 768, 0x33CC33);
    const int before = root->numChildren();
    ASSERT_TRUE(ZBookEffect::getInstance()->start([&] { ++finished; }, next));
    EXPECT_FALSE(ZBookEffect::getInstance()->start([&] { finished += 10; }));

    advance(250);
    const auto midTurn = screenshot();
    savePng(midTurn, "book-effect-mid-turn");
    // The right half has lifted at its lower corner and crossed the binding: near the binding the old right
    // page still shows, beyond the flap the new screen's right half.
    EXPECT_THAT(midTurn, hasPixel(530, 20, 0xFF3333CC));
    EXPECT_THAT(midTurn, hasPixel(1010, 400, 0xFF33CC33));
    EXPECT_THAT(midTurn, hasPixel(20, 20, 0xFFCC3333));

    advance(2000);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(root->numChildren(), before + 1);
    EXPECT_EQ(root->getChildAt(before), next);
    EXPECT_THAT(screenshot(), hasPixel(20, 20, 0xFF33CC33));
    EXPECT_TRUE(ZBookEffect::getInstance()->start());
}

TEST_F(BookEffectTest, ASceneChangeDuringTheTurnDropsTheCallback) {
    int finished = 0;
    ZBookEffect::getInstance()->start([&] { ++finished; }, nullptr, 100);
    advance(200);
    Util::turnStage();
    advance(2000);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(ZBookEffect::getInstance()->start());
}

}  // namespace
}  // namespace quorin::test
