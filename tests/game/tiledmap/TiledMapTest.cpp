#include <gmock/gmock.h>

#include <cmath>

#include "game/tiledmap/AStartLogic.h"
#include "game/tiledmap/TiledMapWorldLogic.h"
#include "game/tiledmap/TiledObj.h"
#include "movie/clip/ZClip.h"
#include "runtime/codec/Json.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {
namespace {

constexpr double kCell = 30;

Value area(std::string_view id, double x, double y, double w, double h) {
    const Value made = Value::record({{"x", x}, {"y", y}, {"w", w}, {"h", h}});
    if (!id.empty()) made.set("id", id);
    return made;
}

/// A map clip of 600 by 300 with a cliff across its middle, but for a gap at the bottom, and a road.
class TiledMapTest : public EngineTest {
public:
    Ref<TiledMapWorldLogic> gridOver(const Value& areas) {
        const Value lib =
            ClipLibrary("map")
                .picture("ground", 600, 300)
                .clip("root", ClipRecord(1).layer({keyframe("ground")}).at("areaObject", 0, areas));
        map = make<ZClip>(lib, "root");
        root->addChild(map);
        grid = make<TiledMapWorldLogic>(kCell, map);
        map->addChild(grid);
        return grid;
    }

    static std::vector<Point> points(const Value& path) {
        std::vector<Point> found;
        for (const Value& p : path.items()) found.push_back({p["x"].toNumber(), p["y"].toNumber()});
        return found;
    }

    Ref<ZClip> map;
    Ref<TiledMapWorldLogic> grid;
};

TEST_F(TiledMapTest, PointsSnapToTheCentresOfDiamondCells) {
    gridOver(Value::list());
    struct Case {
        Point in;
        Point centre;
    };
    for (const Case& one : {Case{{0, 0}, {0, 0}}, Case{{31, 14}, {30, 15}}, Case{{44, 1}, {60, 0}},
                            Case{{58, 2}, {60, 0}}, Case{{100, 100}, {90, 105}}}) {
        const Point centre = grid->opintToTiledPoint(one.in);
        EXPECT_EQ(centre.x, one.centre.x) << one.in.x << "," << one.in.y;
        EXPECT_EQ(centre.y, one.centre.y) << one.in.x << "," << one.in.y;
    }
}

TEST_F(TiledMapTest, CellsAreMadeFromTheLastAreaThatHoldsThemAndTheBoundsBlock) {
    gridOver(Value::list({area("峭壁", 0, 0, 200, 300), area("路", 0, 0, 100, 300),
                          area("场景_镇", 0, 0, 600, 300), area("", 400, 0, 100, 100)}));
    EXPECT_EQ(grid->getTiledObj(60, 60)->costMultiplier, 0.5) << "the road lies over the cliff";
    EXPECT_TRUE(grid->getTiledObj(60, 60)->walkable);
    EXPECT_FALSE(grid->getTiledObj(150, 60)->walkable);
    EXPECT_TRUE(grid->getTiledObj(450, 30)->walkable) << "an area without id";
    EXPECT_TRUE(grid->getTiledObj(300, 150)->walkable) << "a place never blocks";
    EXPECT_EQ(grid->getTiledObj(300, 150)->costMultiplier, 1);
    for (const Point outside :
         {Point{0, 150}, Point{-30, 150}, Point{600, 150}, Point{300, 0}, Point{300, 300}})
        EXPECT_TRUE(grid->getIsStopMove(outside.x, outside.y)) << outside.x << "," << outside.y;

    // Cells are kept: a change of the areas reaches only the cells made after `init`.
    const auto kept = grid->getTiledObj(150, 60);
    EXPECT_EQ(grid->getTiledObj(150, 60), kept);
    grid->init();
    EXPECT_NE(grid->getTiledObj(150, 60), kept);
}

TEST_F(TiledMapTest, AClearLineIsWalkedStraightWithoutASearch) {
    gridOver(Value::list());
    const auto path = points(grid->search({60, 60}, {300, 60}));
    // A cell apart, up to the goal cell's centre.
    EXPECT_EQ(path.size(), 8u);
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(path[i].x, 90 + 30 * static_cast<double>(i));
        EXPECT_EQ(path[i].y, 60);
    }
    EXPECT_EQ(grid->checkNum(), 0) << "no A* run took place";

    // A cliff a step short of the goal stops the straight walk.
    gridOver(Value::list({area("峭壁", 262, 0, 16, 300)}));
    ASSERT_TRUE(grid->getIsStopMove(270, 60));
    const auto around = points(grid->search({60, 60}, {300, 60}));
    EXPECT_GT(grid->checkNum(), 0) << "the rest was searched";
    for (const Point p : around) EXPECT_FALSE(grid->getIsStopMove(p.x, p.y)) << p.x << "," << p.y;

    const auto same = points(grid->search({61, 61}, {62, 59}));
    ASSERT_EQ(same.size(), 1u) << "start and goal in one cell";
    EXPECT_EQ(same[0].x, 60);
    EXPECT_EQ(same[0].y, 60);
}

TEST_F(TiledMapTest, AWallIsWalkedRoundThroughItsGapAndARoadIsPreferred) {
    // Three columns of cells thick, so that no step from corner to corner crosses it.
    gridOver(Value::list({area("峭壁", 250, 0, 100, 240)}));
    const auto path = points(grid->search({120, 60}, {480, 60}));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back().x, 480);
    EXPECT_EQ(path.back().y, 60);
    bool isThroughGap = false;
    for (const Point p : path) {
        EXPECT_FALSE(grid->getIsStopMove(p.x, p.y)) << p.x << "," << p.y;
        if (p.x >= 250 && p.x <= 350) isThroughGap = isThroughGap || p.y > 240;
    }
    EXPECT_TRUE(isThroughGap);
    // The straight part stops short of the cliff; the rest was searched.
    EXPECT_EQ(path.front().y, 60);
    EXPECT_GT(grid->checkNum(), 8);
}

TEST_F(TiledMapTest, AGoalOnACliffGivesWayToTheLastFreeCellBeforeIt) {
    gridOver(Value::list({area("峭壁", 300, 0, 300, 300)}));
    const auto astar = make<AStartLogic>(grid.get());
    const auto path = points(astar->search({60, 60}, {450, 60}));
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.back().x, 300);
    EXPECT_FALSE(grid->getIsStopMove(path.back().x, path.back().y));
    EXPECT_TRUE(astar->search({60, 60}, {450, 60}, true).isNull()) << "a second near-goal search gives up";

    // When the first step toward the goal is blocked already, there is nowhere to go.
    EXPECT_TRUE(astar->search({270, 60}, {450, 60}).isNull());
}

TEST_F(TiledMapTest, AStraightStretchBeforeACliffThatHoldsTheGoalIsKeptWhenTheSearchBeyondFails) {
    gridOver(Value::list({area("峭壁", 300, 0, 300, 300)}));
    // From the last free point on the line, the first step toward the goal is already on the cliff.
    const auto path = points(grid->search({60, 60}, {450, 60}));
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.front().x, 90, 1);
    for (const Point p : path) EXPECT_LT(p.x, 300);
}

TEST_F(TiledMapTest, AGoalWalledOffIsGivenUpWhenTheCellsRunOutOrAtTheCap) {
    // The goal's cell is a pocket inside the cliffs east of 360.
    gridOver(Value::list({area("峭壁", 360, 0, 240, 300), area("", 450, 60, 60, 60)}));
    ASSERT_FALSE(grid->getIsStopMove(480, 90));
    const auto astar = make<AStartLogic>(grid.get());
    EXPECT_TRUE(astar->search({60, 150}, {480, 90}).isNull());
    EXPECT_GT(logged("no path found:"), 0);

    // At the cap it tries once more toward the last free cell before the cliffs; from beside them there
    // is none.
    astar->maxFindNum = 20;
    EXPECT_TRUE(astar->search({330, 90}, {480, 90}).isNull());
    const auto near = points(astar->search({60, 90}, {480, 90}));
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near.back().x, 330);
}

TEST_F(TiledMapTest, StepsIntoRoadCellsCostHalf) {
    gridOver(Value::list({area("路", 0, 0, 600, 300)}));
    const auto astar = make<AStartLogic>(grid.get());
    // Right of (60, 60) by an edge is (90, 75); by a corner (120, 60).
    const auto edge = astar->search({60, 60}, {90, 75});
    ASSERT_EQ(edge.size(), 2);
    EXPECT_EQ(edge[1]["g"], 0.5);
    const auto corner = astar->search({60, 60}, {60, 90});
    ASSERT_EQ(corner.size(), 2);
    EXPECT_DOUBLE_EQ(corner[1]["g"].toNumber(), 0.7071067811865476);
}

TEST_F(TiledMapTest, AFreeSpotIsFoundRoundABlockedCellOrAlongTheLine) {
    gridOver(Value::list({area("峭壁", 0, 0, 290, 300)}));
    EXPECT_TRUE(grid->searchNearPosition(270, 165, 500, 150).isNull()) << "no cell stored there yet";
    ASSERT_TRUE(grid->getIsStopMove(270, 165));
    const Value nextTo = grid->searchNearPosition(270, 165, 500, 150);
    ASSERT_TRUE(nextTo.isRecord());
    EXPECT_FALSE(grid->getIsStopMove(nextTo["x"].toNumber(), nextTo["y"].toNumber()));

    const Value along = grid->searchNearPosition(60, 150, 500, 150, false, 0);
    ASSERT_TRUE(along.isRecord());
    EXPECT_EQ(along["x"], 300);
    EXPECT_FALSE(grid->getIsStopMove(along["x"].toNumber(), along["y"].toNumber()));
}

TEST_F(TiledMapTest, AGridWithoutSizeFindsNothingAndEndsAtOnce) {
    const Value lib = ClipLibrary("map")
                          .picture("ground", 600, 300)
                          .clip("root", ClipRecord(1).layer({keyframe("ground")}));
    map = make<ZClip>(lib, "root");
    grid = make<TiledMapWorldLogic>(0, map);
    EXPECT_TRUE(grid->search({10, 10}, {300, 100}).isNull());
    EXPECT_TRUE(grid->searchNearPosition(10, 10, 300, 100, false).isNull());
    grid->dispose();
    grid->dispose();
}

}  // namespace
}  // namespace quorin::test
