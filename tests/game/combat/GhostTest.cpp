/*
 * Follows the fading copies of an actor from start() to their disposal. The options choose the
 * form: a plain fade that drifts after the owner, a shrinking entry or a growing exit. Each test
 * builds its copy at x 100 with alpha 0.6 and reads its place, scale and alpha as the clock moves.
 */
#include <gmock/gmock.h>

#include "game/combat/Ghost.h"
#include "platform/gpu/Texture.h"
#include "support/engine/Actors.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

class GhostTest : public ActorTest {
public:
    Ref<Ghost> ghost(const Ref<ZGameSprite>& owner, const Value& options = {}) {
        const auto copy = make<Ghost>(nullptr, owner, options);
        world->mosterSp->addChild(copy);
        copy->setAlpha(0.6);
        copy->setPosition(100, 500);
        return copy;
    }
};

TEST_F(GhostTest, ByDefaultFadesInTwelveOrThirteenFramesWhileItDriftsAfterItsOwner) {
    const auto owner = addActor(ActorClip::standard(), 300);
    const auto copy = ghost(owner);
    copy->start();
    advanceFrames(1);
    // One frame takes 0.05 off the alpha and covers 2% of the way to the owner: 200 * 0.02 moves
    // the copy from 100 to 104.
    EXPECT_NEAR(copy->alpha(), 0.55, 1e-9);
    EXPECT_NEAR(copy->x(), 100 + (300 - 100) * 0.02, 1e-9);

    advanceFrames(10);
    EXPECT_FALSE(copy->isDisposed());
    // 0.6 / 0.05 is 12 frames, but rounding can leave a tiny rest that needs a thirteenth, so the
    // test allows both.
    advanceFrames(2);
    EXPECT_TRUE(copy->isDisposed());
    EXPECT_FALSE(copy->parent());
}

TEST_F(GhostTest, WithoutAnOwnerItStaysWhereItIs) {
    const auto copy = ghost(nullptr);
    copy->start();
    advanceFrames(5);
    EXPECT_EQ(copy->x(), 100);
}

TEST_F(GhostTest, ShrinksInToTheActorsSizeOrGrowsOutAsItFades) {
    const auto in = ghost(nullptr, Value::record({{"cxt", "ss"}}));
    in->start();
    // This form begins unseen at one and a half times the size, whatever alpha was set before the
    // start.
    EXPECT_EQ(in->alpha(), 0);
    EXPECT_DOUBLE_EQ(in->scaleX(), 1.5);
    advance(450);
    EXPECT_FALSE(in->isDisposed());
    EXPECT_GT(in->alpha(), 0.5);
    advance(100);
    EXPECT_TRUE(in->isDisposed());

    const auto out = ghost(nullptr, Value::record({{"cxt", "ks"}, {"exs", 2}}));
    out->start();
    advance(250);
    EXPECT_GT(out->scaleX(), 1);
    EXPECT_LT(out->alpha(), 0.6);
    advance(300);
    EXPECT_TRUE(out->isDisposed());
}

TEST_F(GhostTest, AMirroredCopyShiftsTheOtherWay) {
    const auto copy = ghost(nullptr, Value::record({{"cxpx", 10}, {"cxt", "ks"}}));
    // The mirroring has to be set before start(), which applies the shift at once and takes its
    // direction from it.
    copy->setScaleX(-1);
    copy->start();
    EXPECT_DOUBLE_EQ(copy->x(), 100 - 10 * Util::powerScale);
}

}  // namespace
}  // namespace quorin::test
