/*
 * Checks the arithmetic of thrown rewards without a world: how a throw moves and lands, which side
 * it goes to, and how an amount is split into scaled pieces.
 */
#include <gmock/gmock.h>

#include "game/reward/Bounce.h"
#include "game/reward/RewardPieces.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// The frames that a throw takes to rest at frames `frameMs` apart; -1 when it never does.
int framesToRest(double frameMs, int& touches) {
    // Upward is negative, so gravity is positive and pulls the point back to the floor at 0.
    Bounce bounce{.vx = 4, .vy = -30, .gravity = 2, .launchVy = -30};
    Point p{0, 0};
    touches = 0;
    for (int frame = 1; frame < 2000; ++frame) {
        bounce.move(p);
        const auto landing = bounce.land(p, 0, frame * frameMs);
        if (landing == Bounce::Landing::Rested) return frame;
        if (landing == Bounce::Landing::Bounced) ++touches;
    }
    return -1;
}

TEST(BounceTest, AThrowBouncesLowerEachTimeAndRestsAlsoOnASlowDevice) {
    // The frame times stand for 60, 20 and 10 frames a second; longer frames must not keep a throw
    // from coming to rest.
    for (const double frameMs : {1000.0 / 60, 1000.0 / 20, 1000.0 / 10}) {
        int touches = 0;
        const int frames = framesToRest(frameMs, touches);
        EXPECT_GT(frames, 0) << frameMs;
        EXPECT_LT(frames, 100) << frameMs;
        EXPECT_GE(touches, 3) << "bounces before it rests, at " << frameMs;
    }

    Bounce bounce{.vx = 10, .vy = 5, .gravity = 1, .launchVy = -20};
    // Two above the floor and falling at 5, the point crosses the line in a single move.
    Point p{0, -2};
    bounce.move(p);
    ASSERT_EQ(bounce.land(p, 0, 100), Bounce::Landing::Bounced);
    EXPECT_EQ(p.y, 0) << "put onto the floor line";
    EXPECT_DOUBLE_EQ(bounce.vy, -6);
    EXPECT_DOUBLE_EQ(bounce.vx, 3);
}

TEST(BounceTest, ThrowsGoToEitherSideInTurn) {
    Util::powerScale = 1;
    Bounce::Side side;
    EXPECT_GT(Bounce::launch(side).vx, 0);
    EXPECT_LT(Bounce::launch(side).vx, 0);
    EXPECT_GT(Bounce::launch(side).vx, 0);
}

TEST(BounceTest, AGainIsShownInPortionsThatGrowWithTheirSize) {
    const auto pieces = [](int amount, double step) {
        std::vector<std::pair<int, double>> found;
        for (const auto& piece : reward::splitIntoPieces(amount, step))
            found.emplace_back(piece.num, piece.scale);
        return found;
    };
    using P = std::pair<int, double>;
    // 100 is 3 x 30 + 3 x 3 + 1, with large and small pieces alternating. At a step of 0.1 a 30
    // gains two steps, hence 1.2.
    EXPECT_THAT(pieces(100, 0.1),
                ElementsAre(P{30, 1.2}, P{3, 1}, P{30, 1.2}, P{3, 1}, P{30, 1.2}, P{3, 1}, P{1, 1}));
    EXPECT_THAT(pieces(2, 0.1), ElementsAre(P{2, 1}));
    EXPECT_THAT(pieces(3, 0.1), ElementsAre(P{1, 1}, P{1, 1}, P{1, 1}));
    EXPECT_THAT(pieces(30, 0.3), ElementsAre(P{10, 1.3}, P{10, 1.3}, P{10, 1.3}));
    // Two steps again: 1 + 2 x 0.3, against 1.3 for a 10.
    EXPECT_DOUBLE_EQ(reward::pieceScale(30, 0.3), 1.6);
}

}  // namespace
}  // namespace quorin::test
