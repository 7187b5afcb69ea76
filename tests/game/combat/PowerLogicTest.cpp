/*
 * Tests the charge gauge of an actor, whose fill powerBL runs from 0 to 1. start() begins a charge
 * from a row of data, the clock fills it, and exec() releases it, which succeeds on a full gauge.
 * With the default powerType the fill outlives a charge, so tests set powerBL themselves before
 * they start one.
 */
#include <gmock/gmock.h>

#include "game/combat/PowerLogic.h"
#include "game/fighter/BasicPerson.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class PowerLogicTest : public ActorTest {
public:
    // A plain actor: a fighter stops any charge that no skill of its own began.
    PowerLogicTest() {
        actor = addActor();
        // An actor may come with a gauge of its own, which is then kept.
        if (!actor->pl) actor->pl = make<PowerLogic>(actor);
        gauge = actor->pl;
        gauge->powerBL = 0;
        listen(actor, {BasicPerson::EVENT_POWER_END_LISTENER});
    }

    Ref<ZGameSprite> actor;
    Ref<PowerLogic> gauge;
};

TEST_F(PowerLogicTest, TheFillIsClampedAndEveryChangeIsAnnounced) {
    std::vector<double> fills;
    actor->addEventListener(BasicPerson::EVENT_POWER_PROGRESS,
                            [&](const Event& event) { fills.push_back(event.data.toNumber()); });
    gauge->modifyPower(0.7);
    gauge->modifyPower(0.7);
    advance(20);
    gauge->modifyPower(-2);
    // The event carries the resulting fill, not the change: 1.4 is cut to 1, and 1 - 2 is raised
    // to 0.
    EXPECT_THAT(fills, ElementsAre(0.7, 1, 0));

    gauge->powerBL = 0.3;
    // The cost is given in percent while the fill is a fraction, and a fill exactly equal to the
    // cost is enough.
    EXPECT_TRUE(gauge->checkPower(30));
    gauge->powerBL = 0.29;
    EXPECT_FALSE(gauge->checkPower(30));
}

TEST_F(PowerLogicTest, AChargeFillsInItsTimeOfTheFightersClock) {
    const struct {
        double timeScale;
        double fullAfter;
    } cases[] = {{1, 1000}, {0.5, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        gauge->powerBL = 0;
        // At half speed the 1000 ms of the row take 2000 ms of the world's clock.
        actor->setTimeScale(c.timeScale);
        gauge->start(json::parse(R"({"time": 1000})"));
        advance(c.fullAfter - 100);
        EXPECT_LT(gauge->powerBL, 1);
        advance(150);
        EXPECT_EQ(gauge->powerBL, 1);
        // Stopping ends the charge, so that the next case does not start over a running one.
        gauge->stop();
    }
}

TEST_F(PowerLogicTest, ReleasedEarlyItDoesNotFireAndTheFillStays) {
    gauge->powerBL = 0.5;
    gauge->start(json::parse(R"({"time": 1000})"));
    advance(300);
    EXPECT_FALSE(gauge->exec());
    EXPECT_FALSE(gauge->isPlay);
    EXPECT_THAT(heard, ElementsAre("powerEndListener"));
    const double kept = gauge->powerBL;
    advance(500);
    EXPECT_EQ(gauge->powerBL, kept);
}

TEST_F(PowerLogicTest, HeldFullPastItsChargeTimeItFiresByItselfWhenTheFollowUpCannotStart) {
    gauge->powerBL = 1;
    // The gauge is already full, so the 500 ms of chargeTime count from the start: it still holds
    // at 400 ms and has let go by 600.
    gauge->start(json::parse(R"({"time": 1000, "chargeTime": 500, "gotoSkill": "无此技能"})"));
    advance(400);
    EXPECT_TRUE(gauge->isPlay);
    advance(200);
    EXPECT_FALSE(gauge->isPlay);
    EXPECT_EQ(gauge->powerBL, 1) << "a persistent gauge is not spent by firing";

    // With type 0 nothing is kept: the start empties the full gauge, and a successful release
    // spends the new fill.
    gauge->powerType = 0;
    gauge->start(json::parse(R"({"time": 100})"));
    EXPECT_EQ(gauge->powerBL, 0);
    advance(200);
    EXPECT_TRUE(gauge->exec());
    EXPECT_EQ(gauge->powerBL, 0);
}

}  // namespace
}  // namespace quorin::test
