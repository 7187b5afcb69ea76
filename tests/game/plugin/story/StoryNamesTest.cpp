/*
 * Checks how a story manager turns the short texts of a row into positions, lanes, actors and
 * reward lists. The manager holds an empty story and is not started; the tests call its lookup
 * methods directly. Expected places are worked out from the scale, camera edges, borders and
 * fighter widths of the live world, not from fixed pixels.
 */
#include <gmock/gmock.h>

#include "game/plugin/story/manager/StoryManager.h"
#include "game/world/WorldFixture.h"
#include "logic/stage/ShowStageLogic.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// A manager of an empty story over the sample's fight scene, with a hero.
class StoryNamesTest : public WorldTest {
public:
    StoryNamesTest() {
        makeWorld();
        hero = watchman(2000);
        hero->name = "user";
        ShowStageLogic::getInstance()->user = hero;
        manager = make<StoryManager>(Value::list());
    }

    // Distances written in a row are multiplied by this before they become world positions.
    static double s() { return Util::powerScale; }

    Ref<BasicPerson> hero;
    Ref<StoryManager> manager;
};

// The hero stands at 2000 facing left, so at a scale of 1 "前200" (in front) gives 1800 and "后200"
// (behind) gives 2200. A bare number ignores the facing and keeps its sign. Empty text is 0 while
// an unknown name is NaN, so the two can be told apart.
TEST_F(StoryNamesTest, XFormsAroundTheHero) {
    hero->turnLeft(true);
    const auto walker = watchman(1000);
    const struct {
        const char* form;
        double x;
    } cases[] = {
        {"this:前200", 2000 - 200 * s()},
        {"this:后200", 2000 + 200 * s()},
        {"this:200", 2000 + 200 * s()},
        {"#this:-50", 2000 - 50 * s()},
        {"300", 300 * s()},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(manager->getZgsX(Value(c.form), walker), c.x) << c.form;
    EXPECT_TRUE(isNaN(manager->getZgsX(Value("无人"), walker)));
}

TEST_F(StoryNamesTest, OffScreenFormsLieBeyondTheCameraEdges) {
    const auto walker = watchman(1000);
    const double half = std::floor(walker->width() / 2);
    const double left = world->getCameraLeft();
    const double right = world->getCameraRight();
    // Without a number the gap is 300 scaled plus half the walker's width, rounded down; a written
    // number replaces both parts. A suffix that is no number, as in "右外:销毁", keeps the default
    // gap.
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("左外"), walker), left - 300 * s() - half);
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("左外:-20"), walker), left - 20 * s());
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("右外:销毁"), walker), right + 300 * s() + half);
    // The hero faces right: "前外" takes its right, "外" its left.
    hero->turnRight(true);
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("this:前外"), walker), right + 300 * s() + half);
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("this:外"), walker), left - 300 * s() - half);
}

TEST_F(StoryNamesTest, ABareNamePlacesBesideItsActorAndLeavesAWalkerNearByAlone) {
    const auto guard = watchman(world->rightBorder - 10);
    guard->name = "守卫";
    guard->turnRight(true);
    const auto newcomer = watchman(500);
    // Its far edge would pass the right border, so it goes on the other side.
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("守卫"), newcomer, true), guard->x() - guard->width());

    // Half a width from the guard counts as near, so this one keeps its own x.
    const auto near = watchman(guard->x() - guard->width() / 2);
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("守卫"), near), near->x());
    const auto far = watchman(500);
    EXPECT_DOUBLE_EQ(manager->getZgsX(Value("守卫"), far), guard->x() - guard->width());
}

TEST_F(StoryNamesTest, YFormsSetTheLaneAndTheFloorFollowing) {
    const auto actor = watchman(1000);
    manager->initZGSY(Value("上界:40"), actor);
    EXPECT_EQ(actor->line(), 2);
    EXPECT_DOUBLE_EQ(actor->y(), 40 * s());
    EXPECT_FALSE(actor->isCheckFloorY);

    // The same actor is used again to show that this form turns the floor check back on.
    manager->initZGSY(Value("下界"), actor);
    EXPECT_EQ(actor->line(), 1);
    EXPECT_TRUE(actor->isCheckFloorY);

    // getYByStr takes no actor and returns the lane, height and layer as a record; an undefined
    // text falls back to lane 1.
    const Value place = manager->getYByStr(Value("上界"));
    EXPECT_EQ(place["line"], 2);
    EXPECT_DOUBLE_EQ(place["y"].toNumber(), world->line2);
    EXPECT_TRUE(place["dc"].same(Value(world->mosterSp2)));
    EXPECT_EQ(manager->getYByStr(Value())["line"], 1);
}

TEST_F(StoryNamesTest, NamesAndRewardLists) {
    const auto other = watchman(800);
    other->name = "老猎人";
    EXPECT_EQ(manager->getNameDisplay("老猎人:反"), other);
    EXPECT_EQ(manager->getNameDisplay("this"), hero);

    // The list comes out in reverse order of the text, and a missing count or a count of 0 becomes
    // 1.
    const Value list = manager->addString("a:2|b");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]["k"], "b");
    EXPECT_EQ(list[0]["num"], 1);
    EXPECT_EQ(list[1]["k"], "a");
    EXPECT_EQ(list[1]["num"], 2);
    EXPECT_EQ(manager->addString("c:0")[0]["num"], 1);
}

}  // namespace
}  // namespace quorin::test
