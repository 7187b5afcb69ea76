/*
 * Checks how a plain fighter answers being stopped, parried and struck, with clips and boxes built
 * in code instead of the sample content. Strikes are handed over directly, so no boxes have to
 * meet on the stage. checkHitedObject is called on the attacker and returns whether the strike
 * stands, while hitLogic is called on the target and chooses its reaction label. The fighters
 * share one world, and the tests that need several strikes clear away what the last one left
 * before the next.
 */
#include <gmock/gmock.h>

#include "game/ai/ZAI.h"
#include "game/combat/HitEffectLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// A plain fighter, whose clip names the base class, with the classic reactions.
ActorClip classic() {
    ActorClip clip = ActorClip::standard();
    // These labels are added to those of the standard clip, which has to supply 击倒 and 待机, also
    // expected below.
    for (const char* name : {"击飞", "被投", "击退", "击退2", "下段击退", "被空投", "弹刀", "防御反击"})
        clip.label(std::string_view(name));
    return clip.property("className", "com.velkor.quorin.game.BasicPerson");
}

Value attackBox(std::string_view oi = {}) {
    Value box = test::box(ActorClip::kWidth / 2 + 20, 40, 90, 60, {{"onHit", Value::record()}});
    // Without a code the box has no oi entry at all, which is not the same as an empty one.
    if (!oi.empty()) box.set("oi", Value(oi));
    return box;
}

class HitAnswersTest : public ActorTest {
public:
    HitAnswersTest() {
        provideLibrary("effect", "other",
                       ClipLibrary("effect")
                           .clip("打击效果", ClipRecord(4).layer({keyframe("", 4)}))
                           .clip("防御", ClipRecord(4).layer({keyframe("", 4)})));
        // A blade bounced off rings out, in a library that these tests do not have.
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
    }

    Ref<BasicPerson> fighter(double x, const Value& clip = classic()) {
        const auto made = addFighter(clip, x).as<BasicPerson>();
        advance(50);
        return made;
    }
};

TEST_F(HitAnswersTest, AFighterLeftStoppedIsBroughtBack) {
    const auto idle = fighter(300);
    idle->stop();
    // The limit lies between the two checks: after 4900 ms the fighter is still stopped, and by
    // 5100 ms it plays again.
    advance(4900);
    EXPECT_FALSE(idle->isPlay());
    advance(200);
    EXPECT_TRUE(idle->isPlay());
    EXPECT_TRUE(takeError("停止时间超时，当前动作:"));
    EXPECT_TRUE(takeError("isJumpLineing:false isFly:false"));

    // Frozen by a hit, or in a stopped world, it is left alone.
    idle->setHitStop(true);
    idle->stop();
    advance(5100);
    EXPECT_FALSE(idle->isPlay());
    // The hit stop is lifted before the second case, so that only the stopped world can be what
    // holds the fighter back.
    idle->setHitStop(false);
    idle->stop();
    world->isStop = true;
    advance(5100);
    world->isStop = false;
    // The limit ran out while the world was stopped, and running on for another 6000 ms does not
    // bring the fighter back later.
    advance(6000);
    EXPECT_FALSE(idle->isPlay());
}

TEST_F(HitAnswersTest, AResumeBringsTheWaitingHitLabel) {
    const auto held = fighter(300);
    held->stop();
    // The label is left waiting while the fighter is stopped, and play() jumps to it at once
    // instead of resuming the old one.
    held->delayHitPlay = "击退";
    held->play();
    EXPECT_EQ(held->getCurrLabel(), "击退");
}

TEST_F(HitAnswersTest, AParryThatCountsBouncesEveryOtherStrikeAfterTheFirst) {
    const auto attacker = fighter(300);
    const auto defender = fighter(380);
    defender->getAi()->isStart = true;
    // The 2 makes the parry count. Strikes 0 and 1 are only guarded, 2 bounces, 3 is guarded and 4
    // bounces. None of the five stands, so checkHitedObject returns false each time.
    const Value body = box(0, 0, 60, 200, {{"type", 1}, {"oi", "弹刀:2;防御"}});
    std::vector<bool> bounced;
    for (int strike = 0; strike < 5; ++strike) {
        // A label that holds would refuse the return to idle, and a 弹刀 left from the last strike
        // would then be counted again for this one.
        attacker->isHoleMovie = false;
        attacker->gotoPlayLabel("待机");
        EXPECT_FALSE(attacker->checkHitedObject(body, attackBox(), defender, 0));
        bounced.push_back(attacker->getCurrLabel() == "弹刀");
        advance(500);
    }
    EXPECT_THAT(bounced, ElementsAre(false, false, true, false, true));

    // A break that reaches the guard lets the strike stand; a defender that is not fighting never parries.
    EXPECT_TRUE(attacker->checkHitedObject(box(0, 0, 60, 200, {{"type", 1}, {"oi", "弹刀;防御"}}),
                                           attackBox("破防:1"), defender, 0));
    defender->getAi()->isStart = false;
    EXPECT_TRUE(attacker->checkHitedObject(body, attackBox(), defender, 0));
    EXPECT_GE(logged("不检测弹刀，因为不在状态"), 1);
}

TEST_F(HitAnswersTest, ClassicCodesChooseTheReaction) {
    const struct {
        const char* code;
        const char* label;
    } cases[] = {{"1", "击飞"},  {"3", "击倒"},     {"2", "被投"}, {"4", "击退"},
                 {"5", "击退2"}, {"6", "下段击退"}, {"7", "待机"}, {"9", "待机"}};
    // Each code gets a new pair, so no reaction starts from the label that the last one left.
    // Codes 7 and 9 leave the target in 待机.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto attacker = fighter(300);
        const auto target = fighter(380);
        target->hitLogic(attackBox(c.code), attacker, {400, 500}, borderBox(), false, 0);
        EXPECT_EQ(target->getCurrLabel(), c.label);
        attacker->dispose();
        target->dispose();
        advance(400);
    }
}

TEST_F(HitAnswersTest, AClassicLaunchFlies50BackWithoutGravity) {
    const auto attacker = fighter(300);
    const auto target = fighter(380);
    // Turned round, the target has its back to the right, so the launch carries it from 380
    // towards 430. After 300 ms it must be past 400 and still moving.
    target->turnDirection();
    target->hitLogic(attackBox("1"), attacker, {400, 500}, borderBox(), false, 0);
    ASSERT_EQ(target->getCurrLabel(), "击飞");
    advance(300);
    EXPECT_TRUE(target->zml->isMoveing);
    EXPECT_GT(target->x(), 400);
    EXPECT_EQ(target->zml->gravity, 0);
}

}  // namespace
}  // namespace quorin::test
