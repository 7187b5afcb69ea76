/*
 * Breaks sprites apart with ApartLogic and follows the pieces from the moment they join the
 * world's layer until the clip they came from is disposed. Construction already moves the pictures
 * and gives them speeds, so powerArr() can be read before start(); the motion needs start() and
 * then advancing time. The fixture makes the world before each test body, and a test hangs its
 * clip in mosterSp unless it wants one off the stage.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/ApartLogic.h"
#include "platform/display/Quad.h"
#include "support/Pixels.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

class ShatterTest : public WorldTest {
public:
    ShatterTest() { makeWorld(); }

    /// Three pictures in two nested containers, the outer one moved and scaled, in the front lane.
    Ref<Sprite> crate() {
        // In the coordinates of mosterSp the lid starts at x = 300 + 2 * 50 = 400 and y = 200 + 2
        // * 60 = 320, and its 30 by 10 becomes 60 by 20. A piece that lost its parents' offset or
        // scale would therefore miss the bounds check.
        const auto outer = make<Sprite>();
        outer->setPosition(300, 200);
        outer->setScale(2);
        const auto inner = make<Sprite>();
        inner->setPosition(50, 0);
        inner->addChild(make<Quad>(20, 40, 0x885522));
        const auto lid = make<Quad>(30, 10, 0xAA7733);
        lid->setY(60);
        inner->addChild(lid);
        outer->addChild(inner);
        outer->addChild(make<Quad>(40, 40, 0x664411));
        world->mosterSp->addChild(outer);
        return outer;
    }

    static std::vector<Rect> boundsOf(const std::vector<Ref<DisplayObject>>& pictures) {
        std::vector<Rect> bounds;
        for (const auto& picture : pictures) bounds.push_back(picture->getBounds(nullptr));
        return bounds;
    }
};

// Walks depth first in child order and lists the leaves, not the sprites around them; a sprite
// without leaves adds nothing. The crate gives the 20 by 40 quad, the lid, then the 40 by 40 quad.
std::vector<Ref<DisplayObject>> picturesIn(const Ref<Sprite>& container) {
    std::vector<Ref<DisplayObject>> found;
    for (const auto& child : container->children()) {
        if (const auto sprite = child.as<Sprite>()) {
            const auto inner = picturesIn(sprite);
            found.insert(found.end(), inner.begin(), inner.end());
        } else {
            found.push_back(child);
        }
    }
    return found;
}

TEST_F(ShatterTest, PiecesLandInTheWorldLayerWhereTheyStood) {
    const auto box = crate();
    // Collected before ApartLogic is made, because its constructor takes the pictures out of the
    // box. The references keep them reachable for the second measurement.
    const auto pictures = picturesIn(box);
    const auto before = boundsOf(pictures);
    const auto shatter = make<ApartLogic>(box, 10, -20, 0, std::vector<Ref<DisplayObject>>{}, 1);
    ASSERT_EQ(shatter->powerArr().size(), 3u);
    EXPECT_EQ(shatter->droot(), world->mosterSp);
    const auto after = boundsOf(pictures);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Each picture ends two levels below the layer, inside a parent that hangs in mosterSp
        // directly.
        EXPECT_EQ(pictures[i]->parent()->parent(), world->mosterSp);
        EXPECT_NEAR(after[i].x, before[i].x, 1e-6);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-6);
        EXPECT_NEAR(after[i].width, before[i].width, 1e-6);
    }
    // The world's floor line, in the layer of the pieces.
    EXPECT_EQ(shatter->floorY(), world->floor());

    // Alternating directions, at least 0.3 of the speed, in units of the screen's scale.
    const double unit = Util::powerScale;
    const auto& pieces = shatter->powerArr();
    // With a speed of 10, the even pieces get 3 to 10 units and the odd ones -10 to -3.
    // Multiplying by the sign lets one pair of limits serve both.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double sign = i % 2 == 0 ? 1 : -1;
        EXPECT_GE(pieces[i].xp * sign, 3 * unit - 1e-9);
        EXPECT_LE(pieces[i].xp * sign, 10 * unit);
    }
}

TEST_F(ShatterTest, PiecesBounceFadeAndThenTheEmptiedClipGoes) {
    const auto box = crate();
    const auto shatter = make<ApartLogic>(box, 0, 0, 0, std::vector<Ref<DisplayObject>>{});
    // A copy, not a reference: piece.d is still read at the end, when powerArr() is empty.
    const auto piece = shatter->powerArr().front();
    shatter->start();
    advanceFrames(3);
    EXPECT_GT(piece.d->y(), 0) << "with no push a piece first falls";
    EXPECT_EQ(piece.d->alpha(), 1) << "no fading before the floor";
    savePng(screenshot(), "shatter-flying");

    // Stops at the first landing of the front piece, so the speeds below are those just after one
    // bounce.
    ASSERT_TRUE(advanceUntil([&] { return shatter->powerArr().front().isAl; }, 5000));
    const auto& landed = shatter->powerArr().front();
    EXPECT_LT(landed.yp, 0) << "it leaves the floor upwards";
    // One bounce keeps 95 percent of 30 units, so 28.5 units upwards; up is negative.
    EXPECT_NEAR(landed.spy, -30 * Util::powerScale * 0.95, 1e-9);

    EXPECT_TRUE(advanceUntil([&] { return box->isDisposed(); }, 10000));
    EXPECT_TRUE(shatter->powerArr().empty());
    EXPECT_TRUE(piece.d->isDisposed());
}

TEST_F(ShatterTest, AClipWithoutPicturesIsJustDisposed) {
    const auto empty = make<Sprite>();
    empty->addChild(make<Sprite>());
    world->mosterSp->addChild(empty);
    const auto shatter = make<ApartLogic>(empty, 5, 5);
    EXPECT_TRUE(shatter->powerArr().empty());
    // With no pieces there is nothing to wait for: the clip goes within start(), before any frame
    // advances.
    shatter->start();
    EXPECT_TRUE(empty->isDisposed());

    const auto gone = make<Sprite>();
    gone->dispose();
    // No expectation follows; it is enough that neither the constructor nor start() throws on a
    // clip already disposed.
    make<ApartLogic>(gone, 5, 5)->start();
}

TEST_F(ShatterTest, AClipOffTheStageStopsAtItsTopmostParent) {
    const auto loose = make<Sprite>();
    const auto inner = make<Sprite>();
    inner->addChild(make<Quad>(10, 10));
    loose->addChild(inner);
    const auto shatter = make<ApartLogic>(loose, 5, 5, 100, std::vector<Ref<DisplayObject>>{}, 0, 1);
    ASSERT_EQ(shatter->powerArr().size(), 1u);
    // The clip was never added to the world, so the climb through the parents ends at the clip
    // itself.
    EXPECT_EQ(shatter->droot(), loose);
    shatter->start();
    EXPECT_TRUE(advanceUntil([&] { return loose->isDisposed(); }, 10000)) << "fades in flight with alType 1";
}

TEST_F(ShatterTest, AnActorShattersIntoItsLane) {
    const auto man = watchman(500);
    const auto layer = world->mosterSp;
    // Read after watchman(), so whatever that added to the layer is already counted and the rise
    // comes from apart().
    const int before = layer->numChildren();
    // Thrown up, the pieces flying left and right by turns.
    man->apart(12, -24, 1);
    EXPECT_GT(layer->numChildren(), before);
    savePng(screenshot(), "shatter-actor");
    advance(300);
    savePng(screenshot(), "shatter-actor-later");
}

}  // namespace
}  // namespace quorin::test
