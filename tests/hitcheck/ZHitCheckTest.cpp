/*
 * Checks the plain geometry tests of ZHitCheck and the tree that it builds for finding boxes
 * quickly. The static functions are given small numbers that can be worked out by hand. The tree
 * is filled through addCheck() with named records, and its answers are read back as names, first
 * for its group rules and then against a direct comparison of all boxes.
 */
#include "hitcheck/ZHitCheck.h"

#include "hitcheck/TreeNode.h"
#include "platform/display/Quad.h"
#include "runtime/Random.h"
#include "runtime/codec/Json.h"
#include "support/Near.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {
namespace {

using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

class ZHitCheckTest : public EngineTest {};

// Reads back the names given to addCheck(). The order of the hits is not part of the contract, so
// callers compare without it.
std::vector<std::string> namesOf(const ZHitCheck::Hits& hits) {
    std::vector<std::string> names;
    for (const auto& node : hits) names.push_back(node->o["name"].str());
    return names;
}

Value named(std::string_view name) {
    return Value::record({{"name", name}});
}

TEST_F(ZHitCheckTest, EdgesCountForPointsButNotForOverlaps) {
    EXPECT_TRUE(ZHitCheck::checkHitPoint(0, 0, 10, 10, {10, 10}));
    EXPECT_FALSE(ZHitCheck::checkHitX(0, 10, 10));
    // The boxes 0 to 10 and 10 to 20 share only an edge; moved to 9, the second overlaps the first
    // by 1.
    EXPECT_FALSE(ZHitCheck::checkIsHit2(0, 0, 10, 10, 10, 0, 10, 10));
    EXPECT_TRUE(ZHitCheck::checkIsHit2(0, 0, 10, 10, 9, 0, 10, 10));
    EXPECT_FALSE(ZHitCheck::checkIsHit2(0, 0, 10, 10, 9, 10, 10, 10));
    // The boxes share the square from 5 to 10, and its middle is 7.5.
    EXPECT_THAT(ZHitCheck::crossPoint(0, 0, 10, 10, 5, 5, 20, 20), isNear(Point{7.5, 7.5}));
}

TEST_F(ZHitCheckTest, PushesABodyOutOnItsOwnSide) {
    // The result is the shift that frees the body: 0 to 10 moves by -5 and ends at 5, where the
    // wall begins, while 8 to 18 below moves by 2 and starts at 10, where its wall ends.
    EXPECT_EQ(ZHitCheck::crossX(0, 10, 5, 20), -5);
    EXPECT_EQ(ZHitCheck::crossX(8, 18, 0, 10), 2);
    EXPECT_EQ(ZHitCheck::crossX(5, 6, 5, 20), -1);
    // With -6 as the last argument the same body leaves on the right instead: 0 + 20 puts it at
    // the wall's far edge.
    EXPECT_EQ(ZHitCheck::crossX(0, 10, 5, 20, -6), 20);
}

TEST_F(ZHitCheckTest, TestsDisplaysOnTheStageAndShapesByTheirPixels) {
    const auto holder = make<Sprite>();
    holder->setScale(2);
    const auto quad = holder->addNew<Quad>(40, 40);
    quad->setPosition(10, 10);
    // The holder is not on the stage yet, so even a point inside the quad misses.
    EXPECT_FALSE(ZHitCheck::checkHitDisplay(quad, 30, 30));
    root->addChild(holder);
    EXPECT_TRUE(ZHitCheck::checkHitDisplay(quad, 30, 30));
    // On the stage the doubled quad covers 20 to 100. A factor of 0.5 keeps the middle half, 40 to
    // 80, which leaves out 30 but holds 45 and 75.
    EXPECT_FALSE(ZHitCheck::checkHitDisplay(quad, 30, 30, 0.5));
    EXPECT_TRUE(ZHitCheck::checkHitDisplay(quad, 45, 75, 0.5));

    const Value triangle = json::parse(R"({"x": 100, "y": 0, "w": 40, "h": 40, "i_s": 2, "igd": [
        {"color": 0}, {"commands": [1, 2, 2, 2], "data": [0, 0, 20, 0, 0, 20, 0, 0]}, "ef"]})");
    // Drawn at double size, the triangle's legs are 40 long. The point at 25, 5 lies inside the
    // slope, as 25 + 5 is below 40; the one at 35, 35 is in the box but beyond the slope.
    EXPECT_TRUE(ZHitCheck::checkHitPointObject(triangle, {125, 5}));
    EXPECT_FALSE(ZHitCheck::checkHitPointObject(triangle, {135, 35}));
}

TEST_F(ZHitCheckTest, TheTreeFiltersByGroupAndForgetsWhatIsRemoved) {
    const auto tree = make<ZHitCheck>(0, 0, 400, 400);
    const Value hero = named("hero");
    tree->addCheck(190, 190, 20, 20, hero, "-1");
    tree->addCheck(195, 195, 20, 20, named("wolf"), "1");
    tree->addCheck(200, 200, 20, 20, named("crate"));
    // A box without width is refused.
    EXPECT_FALSE(tree->addCheck(200, 200, 0, 20, named("line")));

    // Asking as group "-1" leaves out that group's own boxes but finds those without a group; the
    // extra 1 in the next check turns this round and finds only the group's own.
    EXPECT_THAT(namesOf(tree->checkHit(0, 0, 400, 400, "-1")), UnorderedElementsAre("wolf", "crate"));
    EXPECT_THAT(namesOf(tree->checkHit(0, 0, 400, 400, "-1", 1)), UnorderedElementsAre("hero"));
    // This replaces the hero's first box. At 10, 10 he touches nobody, whereas the old box at 190
    // would still meet the wolf's.
    tree->addCheck(10, 10, 20, 20, hero, "-1", true);
    EXPECT_THAT(namesOf(tree->checkAllkHit()), UnorderedElementsAre("wolf", "crate"));
    tree->removeCheck(hero);
    EXPECT_THAT(namesOf(tree->checkHit(0, 0, 400, 400, "-1", 1)), IsEmpty());
}

TEST_F(ZHitCheckTest, TheTreeFindsWhatComparingAllWouldFind) {
    const auto tree = make<ZHitCheck>(0, 0, 400, 400);
    // Runs from -100 to 500, so some boxes lie partly or wholly outside the tree's 400 by 400 and
    // must be found all the same.
    const auto somewhere = [] { return Random::next() * 600 - 100; };
    std::vector<Rect> boxes;
    for (int i = 0; i < 60; ++i) {
        const Rect box = boxes.emplace_back(Rect{somewhere(), somewhere(), 70, 50});
        tree->addCheck(box.x, box.y, box.width, box.height, named(std::to_string(i)));
    }
    for (const Rect& query : boxes) {
        std::vector<std::string> expected;
        // The box that asks is in the tree too and so belongs to its own expected result.
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].intersects(query)) expected.push_back(std::to_string(i));
        EXPECT_THAT(namesOf(tree->checkHit(query.x, query.y, query.width, query.height)),
                    UnorderedElementsAreArray(expected));
    }
}

}  // namespace
}  // namespace quorin::test
