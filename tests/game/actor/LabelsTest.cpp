/*
 * Checks which jumps to a named label an actor accepts, which label it ends up on, and what
 * follows when that label runs out. The tests start an actor on "待机", call gotoPlayLabel and read
 * an absent result as a refusal. Waits, delays and end labels run on the test clock, which moves
 * only through advance and advanceUntil, so the order of jumps and advances is part of each case.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "support/engine/Actors.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

class LabelsTest : public ActorTest {
public:
    Ref<ZGameSprite> idle(const ActorClip& clip = ActorClip::standard()) {
        const auto actor = addActor(clip);
        actor->gotoPlayLabel("待机");
        return actor;
    }
};

TEST_F(LabelsTest, TheSameLabelTooSoonIsRefused) {
    const auto actor = idle();
    advance(100);
    EXPECT_TRUE(actor->gotoPlayLabel("攻击").isPresent());
    // Skill conditions time a label on the server clock.
    EXPECT_EQ(actor->gotoPlayTime, ZSetTimeout::getNow());
    // At 29 after the accepted jump the same label is refused, while a different label passes at
    // that very moment. One more step makes 30, and the first label is accepted again.
    advance(29);
    EXPECT_TRUE(actor->gotoPlayLabel("攻击").isAbsent());
    EXPECT_TRUE(logged("跳转标签过于频繁，优化掉了:攻击"));
    EXPECT_TRUE(actor->gotoPlayLabel("挨打").isPresent());
    advance(1);
    EXPECT_TRUE(actor->gotoPlayLabel("攻击").isPresent());
}

TEST_F(LabelsTest, ANameWithReversePlaysBackwards) {
    const auto actor = idle();
    // The suffix is cut off before the lookup: the current label reads as the bare name, and the
    // direction is kept in reverse.
    EXPECT_TRUE(actor->gotoPlayLabel("攻击:反向").isPresent());
    EXPECT_EQ(actor->currPlayLabel(), "攻击");
    EXPECT_TRUE(actor->reverse);

    // The suffix 快 names no direction, so the whole text is looked up as a label and the error
    // quotes it in full.
    EXPECT_TRUE(actor->gotoPlayLabel("攻击:快").isAbsent());
    EXPECT_TRUE(takeError("不存在的标签:攻击:快"));
}

TEST_F(LabelsTest, AnOnlyAllowedLabelPlaysOnceAndThenLetsOthersPlay) {
    const auto actor = idle();
    listen(actor, {ZGameSprite::EVENT_ALLOW_LABEL_PLAY});
    actor->onlyAllowLabel = "攻击";
    EXPECT_TRUE(actor->gotoPlayLabel("走").isAbsent());
    EXPECT_TRUE(actor->gotoPlayLabel("攻击").isPresent());
    // A wait of 50 is past the repeat limit of 30, so the refusal that follows comes from
    // onlyAllowLabel and not from that limit.
    advance(50);
    EXPECT_TRUE(actor->gotoPlayLabel("攻击").isAbsent());

    // Nothing here resets onlyAllowLabel; it empties by itself once the allowed label has had its
    // turn.
    ASSERT_TRUE(advanceUntil([&] { return actor->onlyAllowLabel.empty(); }, 2000));
    EXPECT_THAT(heard, ::testing::ElementsAre("EVENT_ALLOW_LABEL_PLAY"));
    EXPECT_TRUE(actor->gotoPlayLabel("走").isPresent());
}

TEST_F(LabelsTest, AKnockFindsItsLandingLabel) {
    ActorClip clip;
    // Long enough to come down before it ends.
    clip.label("待机").label("击飞", 15).label("击倒").label("击倒落地");
    const auto actor = idle(clip);
    actor->gotoPlayLabel("击飞");
    // The clip names no end label for 击飞. It is found among the labels the clip has, and 击倒落地 is
    // taken although 击倒 exists too.
    EXPECT_EQ(actor->f_label(), "击倒落地");

    // The knock's own impulse, where the designer gave none.
    const Value knock = actor->getLabelObj("击飞");
    EXPECT_EQ(knock["px"], -20);
    EXPECT_EQ(knock["p_o"]["gravity"], 2);
    // Up is negative, so the actor must be rising right after the jump.
    EXPECT_TRUE(actor->zml->yp < 0);

    ASSERT_TRUE(advanceUntil([&] { return actor->currPlayLabel() == "击倒落地"; }, 3000));
    EXPECT_EQ(actor->jumpY(), 0);
    EXPECT_TRUE(actor->getLabelObj("击倒落地")["noLoop"].truthy());
}

TEST_F(LabelsTest, AReactionNeverWeakensAStrongerKnock) {
    ActorClip clip = ActorClip::standard();
    clip.label("击倒落地2").label("击飞", 4, {{"noStopPower", true}});
    const auto actor = idle(clip);
    const double unit = Util::powerScale;
    // This motion is stronger than the default knock, whose px is -20 and gravity 2. All three
    // values must come through the jump unchanged.
    actor->zml->setMovie(-40 * unit, -30 * unit, 3 * unit, 0);
    actor->gotoPlayLabel("击飞");
    EXPECT_DOUBLE_EQ(actor->zml->srcXP, -40 * unit);
    EXPECT_DOUBLE_EQ(actor->zml->srcYP, -30 * unit);
    EXPECT_DOUBLE_EQ(actor->zml->srcGravity, 3 * unit);
}

TEST_F(LabelsTest, ACorpseStaysOnItsLastFrame) {
    // The label carries both noLoop and an end label. After 1000, long past its two frames, it
    // must still be showing, so e_label is not followed.
    const auto actor = idle(ActorClip::standard().label("尸体", 2, {{"noLoop", true}, {"e_label", "待机"}}));
    actor->gotoPlayLabel("尸体");
    advance(1000);
    EXPECT_EQ(actor->currPlayLabel(), "尸体");
}

TEST_F(LabelsTest, AnEndLabelWithADelayWaitsARandomShareOfItForAnActorWithAnAI) {
    const auto actor = idle(ActorClip::standard().label("收招", 2, {{"e_label", "待机"}, {"etmt", 1000}}));
    actor->ai = make<ZAI>(actor);
    actor->gotoPlayLabel("收招");
    // The label first stops on its last frame and keeps its name during the wait. The share is at
    // most the full 1000, which is why 1100 is enough below.
    ASSERT_TRUE(advanceUntil([&] { return !actor->isPlay(); }, 500));
    EXPECT_EQ(actor->currPlayLabel(), "收招");
    EXPECT_TRUE(advanceUntil([&] { return actor->currPlayLabel() == "待机"; }, 1100));
}

TEST_F(LabelsTest, TheEndLabelWaitsOutTheLeastLengthOfAReaction) {
    const auto actor = idle();
    actor->gotoPlayLabel("挨打");
    actor->setIsUnderAttack(true);
    actor->onHitTime = ZSetTimeout::getNow();
    // The reaction may not end before 400. The request at 100 is held back, 350 is still too
    // early, and at 450 the end label plays without a second request. NaN then marks that no least
    // length is set.
    actor->onHitHostTime = 400;
    actor->eLabel = "待机";
    advance(100);
    actor->gotoPlayEndLabel();
    EXPECT_EQ(actor->currPlayLabel(), "挨打");
    advance(250);
    EXPECT_EQ(actor->currPlayLabel(), "挨打");
    advance(100);
    EXPECT_EQ(actor->currPlayLabel(), "待机");
    EXPECT_TRUE(std::isnan(actor->onHitHostTime));
}

TEST_F(LabelsTest, ADeadActorLyingAfterAKnockFadesOut) {
    const auto actor = idle();
    actor->gotoPlayLabel("击倒落地");
    // The flag is set by hand, so playDieLabel alone has to keep the lying label and bring about
    // the disposal.
    actor->isDie = true;
    actor->playDieLabel();
    EXPECT_EQ(actor->currPlayLabel(), "击倒落地");
    advance(1100);
    EXPECT_TRUE(actor->isDispose());
}

TEST_F(LabelsTest, ALabelThatEndsItsActorOnItsFirstFrameReturnsCleanly) {
    const auto actor = idle();
    // The first frame is entered inside gotoPlayLabel, so the actor is disposed while that call is
    // still running. The later jump and advance check that nothing left over trips on the disposed
    // actor.
    actor->addEventListener(ZClip::EVENT_ENTER_FRAME, [&] {
        if (actor->currPlayLabel() == "攻击") actor->dispose();
    });
    actor->gotoPlayLabel("攻击");
    EXPECT_TRUE(actor->isDispose());
    EXPECT_TRUE(actor->gotoPlayLabel("待机").isAbsent() || actor->isDispose());
    advance(200);
}

}  // namespace
}  // namespace quorin::test
