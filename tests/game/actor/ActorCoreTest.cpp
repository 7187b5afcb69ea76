/*
 * Pins down the basics of an actor: which start values win, how its clip moves it, how listeners
 * are kept, how a jump is predicted, when its job is settled and how a texture group is hidden.
 * The tests share no actor; each makes its own, through the helpers of ActorTest or directly with
 * make, and then drives it by labels, events or time.
 */
#include <gmock/gmock.h>

#include "support/engine/Actors.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class ActorCoreTest : public ActorTest {};

TEST_F(ActorCoreTest, ItsOwnStartValuesReplaceThoseOfAnInitRecord) {
    const Value initObj =
        Value::record({{"isCheckWorldBorder", true}, {"firstActLabel", "刺"}, {"isNoDie", true}});
    const auto actor = make<ZGameSprite>(Value(actorLibrary()), "", 1, false, false, kNaN, initObj);

    // The record asked for true here and loses, while firstActLabel and isNoDie below keep what it
    // gave.
    EXPECT_FALSE(actor->isCheckWorldBorder);
    EXPECT_EQ(actor->firstActLabel, "刺");
    EXPECT_TRUE(actor->isNoDie);
    EXPECT_EQ(actor->minJumpY, 50);
    EXPECT_EQ(actor->height(), ActorClip::kHeight);
    EXPECT_FALSE(actor->getAi());
    EXPECT_TRUE(addFighter()->getAi());
}

TEST_F(ActorCoreTest, TheFixtureWalksByRootMotion) {
    const auto actor = addActor();
    std::vector<double> moves;
    actor->addEventListener(ZClip::EVENT_MOVE,
                            [&](const Event& event) { moves.push_back(event.data["x"].toNumber()); });

    actor->gotoPlayLabel("走");
    ASSERT_TRUE(advanceUntil([&] { return actor->currentFrame() == actor->beginFrame + 2; }, 500));
    // The third frame of the label has been reached, and each of the three has moved the actor by
    // 10.
    EXPECT_THAT(moves, ElementsAre(10, 10, 10));
}

TEST_F(ActorCoreTest, RecordsAListenerOnce) {
    const auto actor = addActor();
    int calls = 0;
    const Function listener = [&] { ++calls; };

    actor->addEventListener2("ping", listener);
    actor->addEventListener2("ping", listener);
    actor->dispatchEventWith("ping");
    EXPECT_EQ(actor->listenerCatch.size(), 1);

    actor->removeEventListener2("ping", listener);
    advance(50);
    actor->dispatchEventWith("ping");
    // One call stands for both dispatches: adding the listener twice did not double the first, and
    // the second came after the removal.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(actor->listenerCatch.empty());
}

TEST_F(ActorCoreTest, PredictsAJumpAndGivesUpOnOneThatNeverLands) {
    const auto actor = addActor();

    const Value jump = Value(actor)["getPowerLen"](10, -20, 4);
    // The vertical speeds -20, -16 and so on up to 20 are eleven steps that add up to zero, and
    // eleven steps of 10 make 110.
    EXPECT_EQ(jump["num"], 11);
    EXPECT_EQ(jump["len_num"], 110);
    // A gravity that is zero, negative or not a number would never bring the actor down, so the
    // count has to stop at 1 instead of running on.
    for (const double gravity : {0.0, -1.0, kNaN}) EXPECT_EQ(actor->getPowerLen(10, -20, gravity).num, 1);
}

TEST_F(ActorCoreTest, TheJobIsFixedWhenFirstRead) {
    const auto early = addActor();
    const auto late = addActor();
    EXPECT_EQ(early->job(), "1");

    for (const auto& actor : {early, late}) actor->setFightData(Value::record({{"job", "2"}}));
    // Reading the job above, before any fight data, settled it at "1"; the other actor is first
    // asked after the data came.
    EXPECT_EQ(early->job(), "1");
    EXPECT_EQ(late->job(), "2");
}

TEST_F(ActorCoreTest, HidesATextureGroupOnEveryFrame) {
    const auto actor =
        make<ZGameSprite>(Value(actorLibrary().set("otherGroup", Value::record({{"body", "wuqi"}}))));
    place(actor);
    // The name is the group that otherGroup gives to the texture "body", not the texture itself.
    actor->addHiddenDisplay("wuqi");
    actor->gotoPlayLabel("待机");

    advance(100);
    EXPECT_FALSE(actor->getChildAt(0)->visible());
}

}  // namespace
}  // namespace quorin::test
