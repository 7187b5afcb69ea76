/*
 * Checks how an actor changes between the two lanes and how the areas of the world act on it. The
 * fixture holds one plain actor with a single body box, and addArea places areas relative to the
 * right edge of that box. Tests then call checkNoJumpLine or checkWorldBorder directly, so no
 * frame has to pass before an area counts. The lane tests look at depth, scale, position and label
 * instead.
 */
#include <gmock/gmock.h>

#include "support/engine/Actors.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class LanesTest : public ActorTest {
public:
    LanesTest() { actor->u_area = {body}; }

    /// An area as tall as the scene, which the body reaches into by `depth` from the left.
    Value addArea(double depth, Fields kind, std::string_view id = "area") {
        // Moving the left edge back from the body's right edge gives an overlap of exactly
        // `depth`: with x2 at 130 and a depth of 40, the area runs from 90 to 490.
        const double left = actor->getFormatAreaObj(body)["x2"].toNumber() - depth;
        const Value border = Value::record(
            {{"x", left}, {"x2", left + 400}, {"y", 0}, {"y2", 1000}, {"o", Value::record({{"id", id}})}});
        for (const auto& [key, value] : kind) border.set(key, value);
        // Each call appends an entry of its own, so areas sharing the default id stand side by
        // side. The returned border is the record the world holds, which lets a test change an
        // area after adding it.
        world->areaBorders.push_back(Value::record({{id, Value::list({border})}}));
        return border;
    }

    const Value body = borderBox();
    const Ref<ZGameSprite> actor = addActor();
};

TEST_F(LanesTest, ArrivesAtTheNearSideOfTheOtherLanesCrowd) {
    actor->setLine(2);
    EXPECT_EQ(actor->defaultDepth, 1);
    EXPECT_EQ(actor->jScale(), 0.85);

    // Both lanes get actors at depths 4 and 7. Going to lane 1 lands one below the lowest, 4 - 1 =
    // 3, and going to lane 2 one above the highest, 7 + 1 = 8.
    for (const int line : {1, 2}) {
        for (const int depth : {4, 7}) {
            const auto other = addActor();
            other->assignLine(line);
            other->defaultDepth = depth;
        }
    }
    actor->setLine(1);
    EXPECT_EQ(actor->defaultDepth, 3);
    actor->setLine(2);
    EXPECT_EQ(actor->defaultDepth, 8);

    // A forced lane wins over the one asked for.
    ZWorld::forceLine = 2;
    actor->setLine(1);
    EXPECT_EQ(actor->line(), 2);
}

TEST_F(LanesTest, APlainActorSwapsLanesWithoutMovingOnScreen) {
    actor->setJumpY(-300);
    actor->jumpLine();
    EXPECT_TRUE(actor->isChildOf(*world->mosterSp2));
    // y moves to the new lane at once, while superY still counts from the old one, so the picture
    // stays where it was. The scale is still 1 here and reaches 0.85 only with time.
    EXPECT_THAT((std::vector{actor->y(), actor->superY(), actor->jScale()}),
                ElementsAre(kLine2, kLine1 - 300, 1));

    advance(550);
    EXPECT_EQ(actor->jScale(), 0.85);
}

TEST_F(LanesTest, ABusyFighterWaitsIfForcedOrRollsIfAPlayers) {
    const auto fighter = addFighter(ActorClip::standard().label("后滚").label("跳界"));
    advance(50);
    fighter->isHoleMovie = true;
    // While isHoleMovie is set, a plain request is dropped, but a forced one is remembered in
    // isDelayJumpLine. The jump that later succeeds clears that flag.
    fighter->jumpLine();
    EXPECT_FALSE(fighter->isDelayJumpLine);
    fighter->jumpLine(true);
    EXPECT_TRUE(fighter->isDelayJumpLine);

    fighter->isHoleMovie = false;
    fighter->jumpLine();
    EXPECT_EQ(fighter->currPlayLabel(), "跳界");
    EXPECT_FALSE(fighter->isDelayJumpLine);

    const auto player = addFighter(ActorClip::standard().label("后滚"), 600);
    advance(50);
    // With isContralStart set as well, the same plain request is answered with a roll instead of
    // being dropped.
    player->isHoleMovie = player->isContralStart = true;
    listen(player, {ZClip::EVENT_GOTOPLAYLABEL});
    player->jumpLine();
    EXPECT_THAT(heard, ::testing::Contains("gotoPlayLabel:后滚"));
}

TEST_F(LanesTest, OnlyABanOfTheOtherLaneForbidsTheChange) {
    // The actor stands in lane 1, so a ban on lane 2 blocks its change and a ban on its own lane
    // does not.
    const Value ban = addArea(40, {{"isNoJumpLine", true}, {"line", 2}});
    EXPECT_TRUE(actor->checkNoJumpLine());
    ban.set("line", 1);
    EXPECT_FALSE(actor->checkNoJumpLine());
    ban.remove("line");
    ban.set("disable", true);
    EXPECT_FALSE(actor->checkNoJumpLine());
}

TEST_F(LanesTest, TheDeepestWallPushesUnlessItStandsInAPassage) {
    addArea(10, {{"isPush", true}});
    addArea(40, {{"isPush", true}});
    addArea(50, {{"isPush", true}, {"line", 2}});
    addArea(55, {{"isPush", true}, {"hollow", true}});
    // The depths are not added up: of 10 and 40 only the larger counts, and the minus sign pushes
    // left. The deeper walls drop out, 50 for being in lane 2 and 55 for being hollow.
    EXPECT_EQ(actor->checkWorldBorder(), -40);

    addArea(200, {{"isPass", true}});
    EXPECT_EQ(actor->checkWorldBorder(), 0);
}

TEST_F(LanesTest, ATriggerTellsTheScenesScriptOfTheWayInAndOut) {
    const Value script = "function onAreaAction(name, isIn) { exec.zobj[name] = isIn; }";
    const auto scene =
        make<ZClip>(Value(actorLibrary(ActorClip().label("景", 1).at("scriptObj2", "景", 0, script))));
    // The script receives the id without its first part, and the second underscore stays in the
    // name: "门_东".
    const Value trigger = addArea(40, {{"isAction", true}}, "事件_门_东");
    trigger["o"].set("zm", scene);
    listen(actor, {ZGameSprite::EVENT_WORLD_AREA_IN, ZGameSprite::EVENT_WORLD_AREA_OUT});

    // The second check finds the actor still inside and must not announce the entry again. A
    // trigger does not push either.
    for (int test = 0; test < 2; ++test) EXPECT_EQ(actor->checkWorldBorder(), 0);
    EXPECT_TRUE(scene->zobj["门_东"].same(true));
    EXPECT_THAT(ZGameSprite::actorsIn(trigger), ElementsAre(actor));

    actor->setX(100);
    actor->checkWorldBorder();
    EXPECT_TRUE(scene->zobj["门_东"].same(false));
    EXPECT_THAT(heard, ElementsAre("EVENT_WORLD_AREA_IN", "EVENT_WORLD_AREA_OUT"));
}

}  // namespace
}  // namespace quorin::test
