/*
 * Follows actors through the world's register: adding one puts it into the lists and a lane and
 * gives it a depth rank, and flushDepth then orders the children of each lane. Lookups, counts and
 * the rate of area checks are read from the same register. Several tests add or remove an actor
 * twice, because a repeated call must neither list it again nor send its event again.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/ZBackground.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "logic/world/WorldFloorDisplay.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class RegistryTest : public WorldTest {
public:
    RegistryTest() { makeWorld(); }

    int flushes = 0;
    // Counting starts with this call, so passes made while the world was built do not enter the
    // tests' numbers.
    void countFlushes() {
        world->addEventListener(ZWorld::EVENT_FLUSH_DEPTH, Function([this](const Event&) { ++flushes; }));
    }
};

TEST_F(RegistryTest, KeepsTheLanesInDepthOrder) {
    const auto back = watchman(350, 2);
    const auto first = watchman(300);
    const auto second = watchman(400);
    // A lane's children run from far to near, since a later child is drawn over an earlier one.
    EXPECT_THAT(world->mosterSp->children(), ElementsAre(first, second))
        << "at one height the later is nearer";
    EXPECT_THAT(world->mosterSp2->children(), ElementsAre(back));
    EXPECT_EQ(first->y(), world->line1);
    EXPECT_EQ(back->y(), world->line2);

    first->setY(world->line1 + 20);
    world->flushDepth();
    EXPECT_THAT(world->mosterSp->children(), ElementsAre(second, first)) << "lower on the screen is nearer";

    first->setY(world->line1);
    world->flushDepthEnable = false;
    // With sorting off, the order of this list decides, read backwards: first is listed before
    // second, so it ends up nearer.
    world->worldSprites = {first, second, back};
    world->flushDepth();
    EXPECT_THAT(world->mosterSp->children(), ElementsAre(second, first))
        << "unsorted, the last listed is farthest";
}

TEST_F(RegistryTest, ListsAFighterOnceAndTellsOfItOnce) {
    int arrivals = 0;
    world->addEventListener(ZWorld::EVENT_ADD_PERSON, Function([&](const Event&) { ++arrivals; }));
    const auto hero = watchman(300);
    const auto other = watchman(500);
    const int rank = other->defaultDepth;
    // The hero is already listed. Adding him again only renews his rank: the later arrival held
    // the highest, so he gets that plus one, and arrivals stays at one for each actor.
    world->addPerson(hero);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(std::ranges::count(world->persons, hero), 1);
    EXPECT_EQ(std::ranges::count(world->worldSprites, hero), 1);
    EXPECT_EQ(hero->defaultDepth, rank + 1) << "a fresh rank above the others of its lane";

    int departures = 0;
    world->addEventListener(ZWorld::EVENT_REMOVE_PERSON, Function([&](const Event&) { ++departures; }));
    world->removeGameSprite(other);
    world->removeGameSprite(other);
    EXPECT_EQ(departures, 1);
    EXPECT_THAT(world->persons, ElementsAre(hero));
}

TEST_F(RegistryTest, RunsOnePassForRequestsThatOverlap) {
    countFlushes();
    // Requests for 50 and 100 ms overlap. Nothing has run at 40, one pass has at 60, and at 160
    // there is still just that one.
    world->flushDepth(50);
    world->flushDepth(100);
    advance(40);
    EXPECT_EQ(flushes, 0);
    advance(20);
    EXPECT_EQ(flushes, 1) << "at the first request's time";
    advance(100);
    EXPECT_EQ(flushes, 1);
}

// The shared moves start the change from a frame of their lane-change label: without it the fighter would
// play the label through and stay where it stood.
TEST_F(RegistryTest, AFighterChangesLaneAndBack) {
    const auto hero = watchman(600);
    advance(500);
    hero->jumpLine();
    EXPECT_EQ(hero->currPlayLabel(), "跳界");
    advance(2000);
    EXPECT_EQ(hero->line(), 2);
    EXPECT_EQ(hero->parent(), world->mosterSp2);
    EXPECT_FALSE(hero->isJumpLineing);

    hero->jumpLine();
    advance(2000);
    EXPECT_EQ(hero->line(), 1);
    EXPECT_EQ(hero->y(), world->line1);
}

TEST_F(RegistryTest, PlacesActorsOfAOneLaneWorldOnItsLine) {
    world->isJumpLine = false;
    // Lane 2 is asked for, but a world without lane changes puts the actor on lane 1 and at
    // world->line.
    const auto townsman = watchman(300, 2);
    EXPECT_EQ(townsman->line(), 1);
    EXPECT_EQ(townsman->y(), world->line);

    const auto copy = Util::newPerson(watchmanLibrary).as<BasicPerson>();
    // Set before the actor is added: its own sepLine wins over the world's single lane.
    copy->sepLine = 2;
    world->addPerson(copy);
    EXPECT_EQ(copy->line(), 2);
    EXPECT_EQ(copy->y(), world->line2);
}

TEST_F(RegistryTest, FindsActorsByNameOwnerAndSide) {
    const auto hero = watchman(300);
    const auto foe = watchman(500, 1, "2");
    const auto foe2 = watchman(700, 2, "2");
    hero->name = "主角";
    foe->name = foe2->name = "泥怪";
    // The ages run against the order of arrival, so the result can only be sorted by createTime:
    // foe2, with 10, comes before foe, with 20.
    foe->createTime = 20;
    foe2->createTime = 10;
    const auto sign = world->mosterSp->addNew<Quad>(10, 10);
    sign->name = "路牌";

    EXPECT_EQ(world->getChildByGameSpriteName("主角"), hero);
    EXPECT_EQ(world->getChildByGameSpriteName("路牌"), sign) << "a plain display in a lane";
    const Value named = world->getChildByGameSpriteNameArr("泥怪");
    ASSERT_EQ(named.size(), 2);
    EXPECT_EQ(named[0].as<ZGameSprite>(), foe2) << "oldest first";
    EXPECT_TRUE(world->getChildByGameSpriteNameArr("无名").isNull());
    EXPECT_EQ(world->getGroupNum("2"), 2);

    const auto arrow = Util::newPerson(watchmanLibrary);
    arrow->prop_user = foe;
    world->addProp(arrow);
    world->addProp(arrow);
    EXPECT_EQ(world->propV.size(), 1);
    EXPECT_EQ(world->getChildByGameSpritePropUser(foe), arrow);
    EXPECT_FALSE(world->getChildByGameSpritePropUser(hero));
}

TEST_F(RegistryTest, ChecksAreasLessOftenInACrowd) {
    std::vector<Ref<BasicPerson>> crowd;
    for (int i = 0; i < 5; ++i) crowd.push_back(watchman(200 + 100 * i));
    EXPECT_EQ(ZGameSprite::checkAreaMinTime, 10);
    crowd.push_back(watchman(800));
    // The sixth actor raises the interval from 10 to 20 and removing it brings 10 back, so the
    // static value is worked out on both adding and removing.
    EXPECT_EQ(ZGameSprite::checkAreaMinTime, 20);
    world->removeGameSprite(crowd.back());
    EXPECT_EQ(ZGameSprite::checkAreaMinTime, 10);
}

TEST_F(RegistryTest, StandsAnyDisplayOnTheFloor) {
    const auto lamp = make<Quad>(40, 100);
    lamp->setPosition(500, 380);
    world->bgSp->addChild(lamp);
    const auto stand = DisplayToWorldFloor::to(lamp);
    ASSERT_NE(stand, lamp);
    // The stand's x is 500 + 40 / 2 = 520 and its y is 380 + 100 = 480.
    EXPECT_EQ(stand->x(), 520);
    EXPECT_EQ(stand->y(), 480) << "the middle of its bottom edge";
    EXPECT_EQ(DisplayToWorldFloor::to(lamp), stand);

    lamp->setX(600);
    // The stand follows the lamp without another call to DisplayToWorldFloor::to.
    EXPECT_EQ(stand->x(), 620);
    const auto hero = watchman(300);
    EXPECT_EQ(DisplayToWorldFloor::to(hero), hero) << "an actor stands for itself";

    world->dispose();
    makeWorld();
    // A stand belongs to one world. The old one is still held here, so a new object cannot share
    // its address and pass for it.
    EXPECT_NE(DisplayToWorldFloor::to(lamp), stand);
}

}  // namespace
}  // namespace quorin::test
