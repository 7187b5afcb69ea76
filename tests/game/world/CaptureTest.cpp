/*
 * Follows captures from ShoufuLogic::show to their end, with the world, its camera and the tips
 * taking part. One capture runs at a time: zg is the monster in hand, showCatch the queue behind
 * it, and followCameraArr the followers set aside until the run ends. The fight is paused during a
 * capture; when the monster is disposed the pause lifts, and either the next in the queue starts
 * or the close listeners are called. That state is static and outlives a single capture, and
 * closes adds up across a test.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/role/RoleInfo.h"
#include "logic/guide/ShoufuLogic.h"
#include "movie/particle/ZParticle.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

/// The night watch in the forest, with the sample's monster table: a beaten foe gives up its soul.
class CaptureTest : public WorldTest {
public:
    CaptureTest() {
        Util::uiType = "4";
        makeWorld();
        hero = watchman(500);
        hero->name = "user";
        companion = watchman(300);
        // The companion is followed so that a capture has a follower to take away and give back.
        world->addFollowCameraDisplay(companion, 0.2, 2, true);
        RoleInfo::getInstance()->setUser(hero);
        Util::pluginObj.set("uiTip", Function([this](const Value& text) { tips.push_back(text.str()); }));
        ShoufuLogic::addCloseListener(closed);
    }

    // The fight data holds just a gid, from which show finds the soul. The listener notes each
    // start told on the actor, so started gives the order in which captures began.
    Ref<BasicPerson> foe(std::string_view gid, double x = 700) {
        const auto monster = watchman(x, 1, "2");
        monster->setFightData(Value::record({{"gid", Value(gid)}}));
        monster->addEventListener(ZGameSprite::EVENT_SHOUFU_START,
                                  Function([this, monster] { started.push_back(monster); }));
        return monster;
    }

    bool followed(const Ref<ZGameSprite>& actor) const {
        return world->followDisplay && world->getIsMainFollow(actor);
    }

    Ref<BasicPerson> hero;
    Ref<BasicPerson> companion;
    std::vector<std::string> tips;
    std::vector<Ref<ZGameSprite>> started;
    int closes = 0;
    Function closed{[this] { ++closes; }};
};

TEST_F(CaptureTest, ACaptureFreezesTheFightUntilTheMonsterHasFadedAndThenGivesItAllBack) {
    const auto wolf = foe("b_wolf");
    ASSERT_TRUE(ShoufuLogic::show(wolf, false, 3));
    EXPECT_EQ(ShoufuLogic::zg, wolf);
    EXPECT_TRUE(ShoufuLogic::isShowing);
    EXPECT_TRUE(Util::realIsPauseing()) << "the world is frozen";
    EXPECT_THAT(started, ElementsAre(wolf)) << "the start is told on the actor";
    EXPECT_TRUE(followed(wolf)) << "the camera closes in on it";
    EXPECT_TRUE(ShoufuLogic::followCameraArr.isPresent());
    EXPECT_TRUE(hero->isTalkShowing()) << "no partner yet: the hero wonders";

    advance(300);
    EXPECT_TRUE(wolf->filter()) << "it burns white";
    savePng(screenshot(), "capture");
    ASSERT_TRUE(advanceUntil([&] { return wolf->isDispose(); }, 3000));
    EXPECT_TRUE(wolf->isDie);
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_FALSE(ShoufuLogic::isShowing);
    EXPECT_FALSE(ShoufuLogic::zg);
    EXPECT_TRUE(ShoufuLogic::followCameraArr.isAbsent());
    EXPECT_TRUE(followed(companion)) << "its followers come back";
    EXPECT_TRUE(hero->isCameraFollow);
    EXPECT_EQ(closes, 1);

    ASSERT_TRUE(advanceUntil([&] { return tips.size() == 3; }, 5000)) << "one tip for each orb";
    EXPECT_EQ(tips[0], "<font color='#ffffff'>获得魂石碎片:</font><font color='#" +
                           Util::getQualityColor("2") + "'>荒原狼</font>");
}

TEST_F(CaptureTest, TheMonsterBrightensAndFadesForATimeThatGrowsWithItsQuality) {
    struct Case {
        std::string_view gid;
        double seconds;
    };
    for (const Case one :
         {Case{"b_warrior", 1}, Case{"b_wolf", 0.4}, Case{"m_imp", 0.3}, Case{"没有", 0.3}}) {
        const auto monster = foe(one.gid);
        ASSERT_TRUE(ShoufuLogic::show(monster));
        // Brightening and fading take the given seconds each. For b_wolf that makes 800 ms: at 720
        // it must still be there, and at 920 be gone. An unknown gid takes 0.3, like m_imp.
        advance(2 * one.seconds * 1000 - 80);
        EXPECT_FALSE(monster->isDispose()) << one.gid;
        advance(200);
        EXPECT_TRUE(monster->isDispose()) << one.gid;
        advance(100);
    }
}

TEST_F(CaptureTest, CapturesThatComeTogetherRunInTurnAndTheEndIsToldOnce) {
    const auto first = foe("b_wolf", 650);
    const auto second = foe("m_imp", 700);
    const auto third = foe("m_imp", 750);
    EXPECT_TRUE(ShoufuLogic::show(first));
    EXPECT_TRUE(ShoufuLogic::show(second));
    EXPECT_TRUE(ShoufuLogic::show(third));
    // Asking again for one that is queued or in hand returns true but adds nothing, so a monster
    // is not captured twice.
    EXPECT_TRUE(ShoufuLogic::show(second)) << "a queued actor is taken";
    EXPECT_TRUE(ShoufuLogic::show(first)) << "so is the one under capture";
    EXPECT_THAT(ShoufuLogic::showCatch, ElementsAre(second, third))
        << "each once, in the order of the deaths";
    EXPECT_THAT(started, ElementsAre(first));

    ASSERT_TRUE(advanceUntil([&] { return first->isDispose(); }, 3000));
    // The next capture starts a short time after the last has ended, within 120 ms. In that gap zg
    // is empty though the run goes on, so an empty zg does not mean that the run is over.
    EXPECT_FALSE(Util::realIsPauseing()) << "the world runs between two captures";
    EXPECT_FALSE(ShoufuLogic::zg);
    EXPECT_TRUE(ShoufuLogic::followCameraArr.isPresent()) << "the followers wait for the last";
    advance(120);
    EXPECT_EQ(ShoufuLogic::zg, second);
    EXPECT_TRUE(Util::realIsPauseing());

    ASSERT_TRUE(advanceUntil([&] { return third->isDispose(); }, 5000));
    EXPECT_THAT(started, ElementsAre(first, second, third));
    EXPECT_TRUE(second->isDispose());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(followed(companion));
}

TEST_F(CaptureTest, EveryWayOutOfACaptureLetsTheFightGoOn) {
    // Disposed from elsewhere: the capture ends at once, and once.
    const auto wolf = foe("b_wolf");
    ShoufuLogic::show(wolf);
    advance(100);
    wolf->dispose();
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_FALSE(ShoufuLogic::zg);
    EXPECT_TRUE(wolf->isDie);
    EXPECT_EQ(closes, 1);
    // 2000 ms outlast the 800 ms that the capture would have taken, so a timer left over from it
    // would raise closes here.
    advance(2000);
    EXPECT_EQ(closes, 1);

    // A queued one that goes while it waits is forgotten.
    const auto first = foe("b_wolf");
    const auto waiting = foe("m_imp");
    ShoufuLogic::show(first);
    ShoufuLogic::show(waiting);
    waiting->dispose();
    EXPECT_THAT(ShoufuLogic::showCatch, SizeIs(0));
    ASSERT_TRUE(advanceUntil([&] { return closes == 2; }, 3000));
    EXPECT_FALSE(Util::realIsPauseing());

    // The next one goes in the moment between two captures: the run still ends.
    const auto before = foe("b_wolf");
    const auto gone = foe("m_imp");
    ShoufuLogic::show(before);
    ShoufuLogic::show(gone);
    ASSERT_TRUE(advanceUntil([&] { return before->isDispose(); }, 3000));
    // The queued monster goes after the first capture has ended and before its own has begun, so
    // there is no capture whose end could close the run.
    gone->dispose();
    ASSERT_TRUE(advanceUntil([&] { return closes == 3; }, 3000));
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_TRUE(followed(companion));

    // The scene changes in the middle: everything is dropped, and nothing ends later.
    const auto last = foe("b_wolf");
    const auto next = foe("m_imp");
    ShoufuLogic::show(last);
    ShoufuLogic::show(next);
    ShoufuLogic::init();
    EXPECT_TRUE(last->isDispose());
    EXPECT_FALSE(ShoufuLogic::zg);
    EXPECT_FALSE(ShoufuLogic::isShowing);
    EXPECT_TRUE(ShoufuLogic::showCatch.empty());
    EXPECT_TRUE(ShoufuLogic::followCameraArr.isAbsent());
    // The test lifts the pause itself, so that the 2000 ms pass in a running world, where a
    // forgotten timer or queue entry could still act.
    Util::pauseAll(false);
    advance(2000);
    EXPECT_FALSE(next->isDispose());
    EXPECT_EQ(closes, 3) << "the listeners stay, and hear nothing";
}

TEST_F(CaptureTest, AnActorWithoutASoulIsRefusedAndARefusalFromTheQueueMovesItOn) {
    const auto plain = watchman(700, 1, "2");
    EXPECT_FALSE(ShoufuLogic::show(plain)) << "no fight data";
    plain->setFightData(json::parse(R"({"model": "无魂"})"));
    EXPECT_FALSE(ShoufuLogic::show(plain)) << "no soul id, nor one by its model";
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_EQ(closes, 0);

    // With true, as for a call out of the queue, a refusal still has to tell the end of the run;
    // the direct calls above told nothing.
    EXPECT_FALSE(ShoufuLogic::show(plain, true));
    EXPECT_EQ(closes, 1) << "the end of the run is told";
    EXPECT_FALSE(plain->isDispose());
}

TEST_F(CaptureTest, ADyingMonsterWhoseSoulDropsIsCapturedInsteadOfPlayingItsDeath) {
    const auto wolf = foe("b_wolf");
    // With gchance at 100 the soul drops, so die() must hand the wolf to ShoufuLogic in place of
    // the death clip.
    wolf->fightData().set("gchance", 100);
    wolf->die();
    EXPECT_TRUE(wolf->isShowfuing);
    EXPECT_EQ(ShoufuLogic::zg, wolf);
    EXPECT_NE(wolf->currPlayLabel(), "死亡");
    ASSERT_TRUE(advanceUntil([&] { return wolf->isDispose(); }, 3000));
    EXPECT_EQ(closes, 1);
}

TEST_F(CaptureTest, WithoutSceneLightTheBurstIsDrawnAdded) {
    ASSERT_FALSE(world->getLightDisplayObjectContainer()) << "the forest has no light of its own";
    const auto wolf = foe("b_wolf");
    ShoufuLogic::show(wolf);
    ASSERT_TRUE(ShoufuLogic::zp);
    // With no light container to take the burst, isLight stays off and the brightness comes from
    // the blend mode alone.
    EXPECT_EQ(ShoufuLogic::zp->pobj()["blend"], "add");
    EXPECT_FALSE(ShoufuLogic::zp->pobj()["isLight"].truthy());
    EXPECT_EQ(wolf->parent(), wolf->getTopParent()) << "the monster is drawn above the fight";
}

TEST_F(CaptureTest, AHeroWithAPartnerAlreadyDoesNotWonder) {
    // The soul with isShow set is what counts as a partner, and it must be in place before show is
    // called.
    RoleInfo::getInstance()->soulObj =
        json::parse(R"({"soulArr": [{"id": "b_wolf", "num": 30, "isShow": true}]})");
    ShoufuLogic::show(foe("b_wolf"));
    advance(100);
    EXPECT_FALSE(hero->isTalkShowing());
}

TEST_F(CaptureTest, AnArenaCaptureMarksTheSoulAndItsBallFliesOnlyWhenTheHeroTaunts) {
    // The effect library is given a ball clip with the two labels that the test reads. This must
    // stand before show2, which puts the ball into the world.
    provideLibrary(
        "effect", "other",
        ClipLibrary("effect").picture("body").clip("发光水晶球", ActorClip().label("出现").label("吸入")));
    RoleInfo::getInstance()->soulObj = json::parse(R"({"soulArr": [{"id": "b_wolf", "num": 3}]})");
    const auto summoned = foe("b_wolf");
    ShoufuLogic::show2(summoned, Value::record({{"id", "b_wolf"}}));
    EXPECT_FALSE(ShoufuLogic::isShowing) << "the arena's form does not count as a soul drop";
    EXPECT_TRUE(Util::realIsPauseing());
    EXPECT_EQ(RoleInfo::getInstance()->getSoul("b_wolf")["info"]["status"], 1);
    const auto ball = Value(world->getChildByGameSpriteName("发光水晶球")).as<ZGameSprite>();
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->currPlayLabel(), "出现");

    ASSERT_TRUE(advanceUntil([&] { return summoned->isDispose(); }, 3000))
        << "it fades in a second and a half";
    EXPECT_EQ(closes, 1);
    advance(5000);
    // The place is read after 5 s, when the ball has come to rest, so that a later difference
    // points to the taunt.
    const double restingX = ball->x();
    EXPECT_EQ(ball->currPlayLabel(), "出现") << "the ball waits for the taunt";

    // The label is set before the event goes out, since the event is sent without one and a
    // listener has to read it from the hero.
    hero->setCurrPlayLabel("挑衅");
    hero->dispatchEventWith(ZClip::EVENT_GOTOPLAYLABEL);
    ASSERT_TRUE(advanceUntil([&] { return ball->currPlayLabel() == "吸入"; }, 3000));
    EXPECT_NE(ball->x(), restingX);
    EXPECT_THAT(tips, ::testing::Contains("<font color='#ccccff'>收服“荒原狼”成功</font>"));
}

}  // namespace
}  // namespace quorin::test
