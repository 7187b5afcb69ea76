/*
 * Checks the runner that applies timed effects to an actor: rows that change its health in ticks,
 * stuns, and lasting effects with a clip, a tint, a speed and properties. A started effect waits
 * in delayIdCatch() until its time runs out or it is cancelled, and its end must undo what it did
 * to the actor. The tests therefore look at both sides, the pending list and the actor's own
 * state, before and after the clock moves. Clips come from a small library built in the fixture.
 */
#include <gmock/gmock.h>

#include "game/combat/ExecBufferLogic.h"
#include "game/fighter/BasicPerson.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class ExecBufferLogicTest : public ActorTest {
public:
    // Of these clips 持续雷 alone has labels: 循环 for the lasting part and 结束 for the ending, which
    // lets a test see that an effect closed its clip by playing it out.
    ExecBufferLogicTest() {
        provideLibrary(
            "effect", "other",
            ClipLibrary("effect")
                .clip("持续炎", ClipRecord(2).layer({keyframe("", 2)}))
                .clip("持续雷",
                      ClipRecord(4).layer({keyframe("", 4)}).label("循环", 0, 2).label("结束", 2, 4))
                .clip("眩晕", ClipRecord(2).layer({keyframe("", 2)})));
    }

    // The runner is attached by hand, and the same actor is handed back so that the call can wrap
    // addActor or addFighter.
    Ref<ZGameSprite> withRunner(const Ref<ZGameSprite>& actor) {
        actor->ebl = make<ExecBufferLogic>(actor);
        return actor;
    }
    /// The health that it has after each second.
    static std::vector<double> healthBySecond(const Ref<ZGameSprite>& actor, int seconds) {
        // The first entry is taken before the clock moves, so 3 seconds give 4 values and a tick
        // made by the start itself shows up in the first.
        std::vector<double> health{actor->hp};
        for (int i = 0; i < seconds; ++i) {
            advance(1000);
            health.push_back(actor->hp);
        }
        return health;
    }
};

TEST_F(ExecBufferLogicTest, ReadsTheFourFormsOfAnAmount) {
    const struct {
        const char* val;
        const char* parsed;
    } cases[] = {{"-5%", R"({"num":-5,"bl":true})"},
                 {"20", R"({"num":20,"bl":false})"},
                 {"*2", R"({"num":2,"fuhao":"*"})"},
                 {"/4", R"({"num":4,"fuhao":"/"})"},
                 {"abc", R"({"num":0,"bl":false})"}};
    // A plain or percent amount carries `bl`, true for a percentage; a factor or divisor carries
    // its sign in `fuhao` instead. Text that is no number counts as a plain 0.
    for (const auto& c : cases) {
        const Value row = Value::record({{"val", c.val}});
        EXPECT_EQ(json::stringify(ExecBufferLogic::checkVal(row)), c.parsed) << c.val;
        // The parsed amount is also left in the row itself, under valObj.
        EXPECT_TRUE(row["valObj"].isRecord());
    }
}

TEST_F(ExecBufferLogicTest, AHealthRowTicksItsCountAndThenRunsOut) {
    const auto actor = withRunner(addActor());
    actor->hp = actor->maxHP = 200;
    actor->ebl->start(json::parse(R"({"id": "毒", "var": "hp", "val": "-5%", "num": 3, "numTime": 1000})"));
    // 5% of 200 is 10. The first of the three ticks falls at the start, the others after one and
    // two seconds, so the third second changes nothing.
    EXPECT_THAT(healthBySecond(actor, 3), ElementsAre(190, 180, 170, 170));
    EXPECT_TRUE(actor->ebl->delayIdCatch().empty());
}

TEST_F(ExecBufferLogicTest, ARowThatDoesNotStackCancelsTheRepeatsOfTheLastStart) {
    const auto actor = withRunner(addActor());
    actor->hp = actor->maxHP = 200;
    const char* row =
        R"({"id": "毒", "var": "hp", "val": "-10", "num": 3, "numTime": 1000, "overlying": "false"})";
    actor->ebl->start(json::parse(row));
    advance(500);
    actor->ebl->start(json::parse(row));
    advance(3000);
    // The first start ticks once, at 0 ms, before the second cancels its other two. The second
    // ticks at 500, 1500 and 2500 ms: four times 10 off 200 leaves 160, where stacked rows would
    // leave 140.
    EXPECT_EQ(actor->hp, 160);
}

TEST_F(ExecBufferLogicTest, TheLongerStunStays) {
    const struct {
        double second;
        double endsAt;
    } cases[] = {{1500, 3000}, {2500, 3500}};
    // The second stun comes at 1000 ms. One of 1500 would end at 2500, before the first, so the
    // end stays at 3000; one of 2500 moves it to 3500. The state is read 50 ms before and 50 ms
    // after that end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        const auto fighter = withRunner(addFighter());
        fighter->ebl->xuanyun(3000);
        EXPECT_TRUE(fighter->isXuanyuning);
        advance(1000);
        fighter->ebl->xuanyun(c.second);
        advance(c.endsAt - 1000 - 50);
        EXPECT_TRUE(fighter->isXuanyuning);
        advance(100);
        EXPECT_FALSE(fighter->isXuanyuning);
    }
}

TEST_F(ExecBufferLogicTest, AFighterThatResistsStunsIsNeverStunned) {
    // The resistance is read from the `other` property of the fighter's clip, so it has to be
    // there when the fighter is built.
    const auto fighter = withRunner(addFighter(ActorClip::standard().property("other", "眩晕抗性:100")));
    fighter->ebl->xuanyun(3000);
    EXPECT_FALSE(fighter->isXuanyuning);
}

TEST_F(ExecBufferLogicTest, ABurrowedActorTakesTheTintAndSpeedOfALastingEffectUntilItEnds) {
    const auto actor = withRunner(addActor());
    actor->isZuandiIng = true;
    const Value property = Value::record({{"行走速率", "0.5"}});
    actor->ebl->playEffectLogic("effect", "持续炎", property, 0, 2000, 0.5, 0xFF0000);
    EXPECT_EQ(actor->color(), 0xFF0000u);
    EXPECT_EQ(actor->bufferTimeScale(), 0.5);
    EXPECT_TRUE(actor->getIsBufferIng());
    // A burrowed actor shows no clip.
    EXPECT_FALSE(actor->getIsBufferIng("持续炎"));
    // The walking rate of 0.5 is not applied while burrowed, unlike the tint and the time scale.
    EXPECT_EQ(actor->walkScale(), 1);

    advance(2100);
    EXPECT_EQ(actor->color(), 0xFFFFFFu);
    EXPECT_EQ(actor->bufferTimeScale(), 1);
    EXPECT_FALSE(actor->getIsBufferIng());
}

TEST_F(ExecBufferLogicTest, AMissingEffectClipIsLoggedAndShowsNothing) {
    const auto actor = withRunner(addActor());
    actor->ebl->playEffectLogic("effect", "没有", Value::record(), 0, 1000);
    // Taking the error out of the log also proves that it was reported.
    EXPECT_TRUE(takeError("没有找到动画:没有"));
    EXPECT_TRUE(actor->ebl->delayIdCatch().empty());
}

TEST_F(ExecBufferLogicTest, ImmunityComesFromRunningEffectsTheBindingAndTheClip) {
    const auto actor = withRunner(addActor());
    actor->isZuandiIng = true;
    // The effect's own element is 冰, while the list split at the bar names the elements that it
    // keeps away.
    actor->ebl->playEffectLogic("effect", "持续炎", Value::record({{"属性", "冰"}, {"免疫", "雷|火"}}), 0,
                                5000);
    EXPECT_TRUE(actor->ebl->immune("雷"));
    EXPECT_FALSE(actor->ebl->immune("毒"));
    // An immune actor takes no effect of that element.
    actor->ebl->playEffectLogic("effect", "持续炎", Value::record({{"属性", "火"}}), 0, 5000, 1, 0x00FF00);
    // This effect would have tinted the actor green; the colour is still white because 火 is on the
    // list of the running one.
    EXPECT_EQ(actor->color(), 0xFFFFFFu);

    // Cancelling goes by the effect's own element, and its immunities end with it.
    actor->ebl->cancelProperty("冰");
    EXPECT_FALSE(actor->ebl->immune("雷"));
    EXPECT_TRUE(actor->ebl->delayIdCatch().empty());

    // With no effect pending, the immunity can come from the binding alone, and in the last check
    // from the clip's property alone.
    actor->bindObj = Value::record({{"免疫", "毒"}});
    EXPECT_TRUE(actor->ebl->immune("毒"));
    EXPECT_TRUE(withRunner(addActor(ActorClip::standard().property("免疫", "光")))->ebl->immune("光"));
}

TEST_F(ExecBufferLogicTest, CancellingEveryPendingEffectPutsTheActorBack) {
    const auto actor = withRunner(addActor());
    actor->isZuandiIng = true;
    actor->ebl->playEffectLogic("effect", "持续炎", Value::record({{"属性", "炎"}}), 3, 1000, 0.3, 0x3366FF);
    // Two effects now overlap and the later tint shows. Cancelling must bring back white, not the
    // blue of the effect below.
    actor->ebl->playEffectLogic("effect", "持续炎", Value::record(), 0, 9000, 1, 0xFF0000);
    ASSERT_EQ(actor->color(), 0xFF0000u);

    // The actor surfaces first, because a burrowed one would get no clip to follow.
    actor->isZuandiIng = false;
    // The presence of the 沉默 key is enough to silence the actor; its value is null.
    actor->ebl->playEffectLogic("effect", "持续雷", Value::record({{"属性", "雷"}, {"沉默", nullptr}}), 0,
                                9000);
    const auto clip = actor->ebl->delayIdCatch().back().o["zm"].as<ZClip>();
    ASSERT_TRUE(clip);
    ASSERT_TRUE(actor->isSilent());

    actor->cancelExecBufferLogic();
    EXPECT_TRUE(actor->ebl->delayIdCatch().empty());
    EXPECT_EQ(actor->color(), 0xFFFFFFu);
    EXPECT_EQ(actor->bufferTimeScale(), 1);
    EXPECT_FALSE(actor->isSilent());
    EXPECT_FALSE(actor->checkKeepProperty("雷"));
    EXPECT_FALSE(actor->checkKeepProperty("炎"));
    EXPECT_EQ(clip->currPlayLabel(), "结束");
    // The wait runs past the 9 seconds of the longest effect, so an end left on the clock would
    // come up here too.
    advance(10'000);
    EXPECT_TRUE(clip->isDispose());
}

TEST_F(ExecBufferLogicTest, ALastingEffectEndsItsClipAndPutsTheActorBack) {
    const auto actor = withRunner(addActor());
    const Value property = Value::record({{"属性", "雷"}, {"沉默", nullptr}});
    actor->ebl->playEffectLogic("effect", "持续雷", property, 0, 2000, 0.5, 0xFFF0A0);
    ASSERT_EQ(actor->ebl->delayIdCatch().size(), 1u);
    const auto clip = actor->ebl->delayIdCatch()[0].o["zm"].as<ZClip>();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(actor->isSilent());
    EXPECT_TRUE(actor->checkKeepProperty("雷"));
    EXPECT_TRUE(actor->getIsBufferIng("持续雷"));

    // 50 ms past the end the clip is still playing its ending, but the actor is already restored;
    // the clip goes afterwards.
    advance(2050);
    EXPECT_EQ(clip->currPlayLabel(), "结束");
    EXPECT_FALSE(actor->isSilent());
    EXPECT_FALSE(actor->checkKeepProperty("雷"));
    EXPECT_EQ(actor->color(), 0xFFFFFFu);
    EXPECT_EQ(actor->bufferTimeScale(), 1);
    advance(500);
    EXPECT_TRUE(clip->isDispose());
}

TEST_F(ExecBufferLogicTest, ASecondEffectOfAnElementEndsTheFirstAndCancellingEndsItsClip) {
    const auto actor = withRunner(addActor());
    actor->ebl->playEffectLogic("effect", "持续雷", Value::record({{"属性", "雷"}}), 0, 5000);
    const auto first = actor->ebl->delayIdCatch()[0].o["zm"].as<ZClip>();
    actor->ebl->playEffectLogic("effect", "持续炎", Value::record({{"属性", "冰"}, {"行走速率", "0.4"}}), 0,
                                5000);
    actor->ebl->playEffectLogic("effect", "持续雷", Value::record({{"属性", "雷"}}), 0, 5000);
    EXPECT_EQ(first->currPlayLabel(), "结束");
    // The new 雷 effect replaces the old one and joins the list behind the 冰 effect, which is why
    // it is found at index 1 below.
    EXPECT_EQ(actor->ebl->delayIdCatch().size(), 2u);

    const auto second = actor->ebl->delayIdCatch()[1].o["zm"].as<ZClip>();
    actor->ebl->cancelProperty("雷");
    EXPECT_EQ(second->currPlayLabel(), "结束");
    EXPECT_EQ(actor->ebl->delayIdCatch().size(), 1u);
    // Cancelling 雷 leaves the slowdown of the other element alone until its own 5 seconds are
    // over.
    EXPECT_EQ(actor->walkScale(), 0.4);
    advance(5100);
    EXPECT_EQ(actor->walkScale(), 1);
}

TEST_F(ExecBufferLogicTest, DoesNothingOnceDisposed) {
    const auto actor = withRunner(addActor());
    const auto runner = actor->ebl;
    runner->start(json::parse(R"({"var": "hp", "val": "-10", "num": 3, "numTime": 1000})"));
    // The health is read after the tick made by the start, so the two ticks still due would show
    // as a difference.
    const double hp = actor->hp;
    actor->dispose();
    EXPECT_TRUE(runner->isDisposed());
    advance(3000);
    runner->start(json::parse(R"({"var": "hp", "val": "-10"})"));
    EXPECT_EQ(actor->hp, hp);
}

}  // namespace
}  // namespace quorin::test
