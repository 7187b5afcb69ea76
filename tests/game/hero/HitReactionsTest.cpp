/*
 * Lands blows on fighters and checks the reaction that the rules choose: launch, shove, guard,
 * parry, hold, grab or bounce. blow() builds the attack box and reacting() the figure, and
 * fighter() stands it in the world on a side, "-1" for the hero and "2" for his foes. strike()
 * hands the attacker a frame's boxes, from which the target is found, while a direct hitLogic call
 * judges one given pair. Labels often change at once but motion waits for the hit-stop, so many
 * tests look right after the blow and again some 400 ms later. Further tests cover birds, spiders,
 * the attack key and the weapon's trail.
 */
#include <gmock/gmock.h>

#include <set>

#include "game/Longzi.h"
#include "game/ai/ZAI.h"
#include "game/camera/CameraLogic.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/combat/Ghost.h"
#include "game/combat/HitEffectLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "hitcheck/GameHitCheck.h"
#include "persons/Bird.h"
#include "persons/BossZhiZhu.h"
#include "persons/Zhizhu.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// A blow from 20 to 110 ahead of a figure that faces right, at chest height, with those options.
Value blow(std::string_view oi = {}, Fields onHit = {}, Fields more = {}) {
    // An attacker at 300 reaches from 320 to 410, which is why the targets stand at 380. A field
    // in `more` can replace the place, as the x of -110 does further down.
    Value box = test::box(ActorClip::kWidth / 2 + 20, 40, 90, 60, more);
    // The mhn of 1 limits how often the blow lands, so a test that needs the same box to land
    // twice takes it out. The caller's onHit fields are set after it and may override it.
    Value record = Value::record({{"mhn", 1}});
    for (const auto& [key, value] : onHit) record.set(key, value);
    box.set("onHit", record);
    if (!oi.empty()) box.set("oi", Value(oi));
    return box;
}

/// The figure with the reactions that the rules choose among.
ActorClip reacting() {
    ActorClip clip = ActorClip::standard();
    // A reaction can only show if the clip has its label. Labels that a single test needs, such as
    // 被抓 or 击落反弹, are added there.
    for (const char* name :
         {"击退", "击飞", "击落", "弹刀", "格挡", "道具格挡", "防", "防御挨打", "被防御", "空中"})
        clip.label(std::string_view(name));
    return clip;
}

/// A figure of that height in centimetres, which its weight follows.
ActorClip ofStature(double cm) {
    ActorClip clip = reacting();
    clip.property("personCM", cm);
    return clip;
}

class HitReactionsTest : public ActorTest {
public:
    HitReactionsTest() {
        world->hitCheck = make<GameHitCheck>(world);
        // Without a spark clip a hit effect ends at once, so the tests that expect a freeze depend
        // on these names being loaded.
        ClipLibrary effects("effect");
        for (const char* spark : {"刀打击效果", "打击效果", "防御", "顶招"})
            effects.clip(std::string_view(spark), ClipRecord(6).layer({keyframe("", 6)}));
        provideLibrary("effect", "other", effects);
    }

    Ref<RMBasicPerson> fighter(double x, std::string group, const Value& clip = reacting()) {
        const auto made = addFighter(clip, x).as<RMBasicPerson>();
        made->setGroup(std::move(group));
        // The fighter joins its lane's layer on the game clock, so some time has to pass before it
        // is struck.
        advance(50);
        return made;
    }

    /// The sparks that stand in a lane.
    std::vector<Ref<ZClip>> sparks() const {
        std::vector<Ref<ZClip>> found;
        // The fighters stand in the same layer and are clips too, so they have to be sorted out to
        // leave the sparks alone.
        for (const auto& child : world->mosterSp->children())
            if (const auto clip = Value(child).as<ZClip>(); clip && !Value(child).as<ZGameSprite>())
                found.push_back(clip);
        return found;
    }

    static void strike(const Ref<ZGameSprite>& attacker, const Value& box) {
        attacker->areaHandle(Value::list({borderBox(), box}));
    }

    /// A figure whose border box carries those options in every label.
    static ActorClip withBody(std::string_view oi, ActorClip clip = reacting()) {
        // The options go into these five labels alone, so that a figure keeps its guard or parry
        // while it passes from the stance to the reaction.
        for (const char* label : {"待机", "防", "防御挨打", "格挡", "道具格挡"})
            clip.boxes(std::string_view(label), 0, {borderBox({{"oi", Value(oi)}})});
        return clip;
    }
};

TEST_F(HitReactionsTest, AHitFreezesBothSparksAndOnlyThenLaunches) {
    const auto hero = fighter(300, "-1");
    const auto monster = fighter(380, "2");
    listen(monster, {ZGameSprite::EVENT_UNDER_ATTACK});

    strike(hero, blow("击飞"));

    EXPECT_THAT(heard, ::testing::ElementsAre("eventUnderAttack"));
    EXPECT_EQ(monster->getCurrLabel(), "击飞");
    EXPECT_TRUE(monster->hitStop());
    EXPECT_FALSE(monster->isPlay());
    EXPECT_FALSE(hero->isPlay());
    // The launch label is already set, but the motion has to wait: the hit-stop shakes the target
    // about its resting place, and a motion started now would pull it away from there.
    EXPECT_FALSE(monster->zml->isMoveing);
    ASSERT_EQ(sparks().size(), 1u);
    EXPECT_EQ(sparks()[0]->mcName(), "刀打击效果");

    advance(400);
    EXPECT_FALSE(monster->hitStop());
    EXPECT_TRUE(hero->isPlay());
    EXPECT_TRUE(monster->isPlay());
    EXPECT_TRUE(monster->isFly());
    EXPECT_GT(monster->x(), 380);
    EXPECT_TRUE(sparks().empty());
}

TEST_F(HitReactionsTest, OneAttackerIsJudgedAtMostOnceIn50Ms) {
    const auto hero = fighter(300, "-1");
    const auto monster = fighter(380, "2");
    listen(monster, {ZGameSprite::EVENT_UNDER_ATTACK});
    const Value box = blow();
    // With the limit on hits gone, the 50 ms window is the only thing left that can turn the
    // second blow away.
    box["onHit"].remove("mhn");
    monster->hitLogic(box, hero, {400, 500}, borderBox(), false, 0);
    advance(40);
    monster->hitLogic(box, hero, {400, 500}, borderBox(), false, 1);
    EXPECT_EQ(heard.size(), 1u);
    // This makes 60 ms since the blow that counted but only 20 ms since the one refused at 40 ms.
    // The third blow lands, so a refused blow does not start the window anew.
    advance(20);
    monster->hitLogic(box, hero, {400, 500}, borderBox(), false, 1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(HitReactionsTest, ABlowInsideTheRunningHitStopAddsNoOther) {
    const auto hero = fighter(300, "-1");
    const auto other = fighter(310, "-1");
    const auto monster = fighter(380, "2");
    monster->hitLogic(blow(), hero, {400, 500}, borderBox(), false, 0);
    const auto first = monster->hel;
    ASSERT_TRUE(first);
    // Another attacker, within 100 ms, with no more steps than the running effect.
    monster->hitLogic(blow(), other, {400, 500}, borderBox(), false, 0);
    // The same object is expected, so an equal effect started in its place would fail too.
    EXPECT_EQ(monster->hel, first);
    EXPECT_EQ(sparks().size(), 1u);
}

TEST_F(HitReactionsTest, AnAttackerWithoutPropertiesGetsTwoHitStopSteps) {
    ActorClip bare = reacting();
    bare.set("property", nullptr);
    const auto hero = fighter(300, "-1", bare);
    const auto monster = fighter(380, "2");
    monster->hitLogic(blow(), hero, {400, 500}, borderBox(), false, 0);
    // The missing property record is filled in on the attacker's own clip with an asn of 2, and
    // the effect takes its steps from that number.
    EXPECT_EQ(hero->mcObj()["property"]["asn"], 2);
    EXPECT_EQ(monster->hel->num, 2);
}

TEST_F(HitReactionsTest, AnEqualWeightHitsAnArmouredFighterWithoutStaggeringIt) {
    const auto hero = fighter(300, "-1");
    const auto monster = fighter(380, "2");
    monster->setBatiNum(50);
    // A hold plays this label when it ends. One is left over here and the blow brings another, and
    // both have to be gone afterwards, or a fighter whose armour held would still be due to fall.
    monster->honpl = "击倒";
    monster->hitLogic(blow("", {{"host", 300}}, {{"honpl", "击倒"}}), hero, {400, 500}, borderBox(), false,
                      0);
    EXPECT_EQ(monster->getCurrLabel(), "待机");
    EXPECT_TRUE(monster->hitStop());
    EXPECT_EQ(sparks().size(), 1u);
    EXPECT_TRUE(monster->honpl.empty());
}

TEST_F(HitReactionsTest, AHoldFreezesAnAIFighterThenPlaysItsLabelAndLaunches) {
    const auto hero = fighter(300, "-1");
    const auto monster = fighter(380, "2");
    // Fighters start out facing right, so this one is turned towards the hero on its left.
    monster->turnDirection();
    monster->hitLogic(blow("", {{"host", 500}}, {{"hon", 1}, {"honpl", "击倒"}}), hero, {400, 500},
                      borderBox(), false, 0);
    // The hold lasts 500 ms, so at 300 ms the monster is still frozen in its place. The label from
    // honpl and the launch come only when the hold lets go, unlike a plain 击飞, whose label is set
    // with the blow.
    advance(300);
    EXPECT_TRUE(monster->hitStop());
    EXPECT_FALSE(monster->isPlay());
    EXPECT_EQ(monster->x(), 380);
    ASSERT_TRUE(advanceUntil([&] { return !monster->hitStop(); }, 1000));
    EXPECT_EQ(monster->getCurrLabel(), "击倒");
    advance(60);
    EXPECT_TRUE(monster->isFly());
    EXPECT_GT(monster->x(), 380);
}

TEST_F(HitReactionsTest, ABounceOnTheGroundStartsAtOnce) {
    const auto hero = fighter(300, "-1");
    ActorClip clip = reacting();
    // The bounce needs a label of its own, which reacting() leaves out.
    clip.label("击落反弹", 8);
    const auto monster = fighter(380, "2", clip);
    // Heights are negative upwards, so a hob of -30 throws the fighter up off the ground.
    monster->hitLogic(blow("", {{"hob", -30}}), hero, {400, 500}, borderBox(), false, 0);
    advance(300);
    EXPECT_EQ(monster->getCurrLabel(), "击落反弹");
    EXPECT_TRUE(monster->isFly());
}

TEST_F(HitReactionsTest, TheSameBlowLaunchesALightMonsterAndShovesAHeavyOne) {
    const auto hero = fighter(300, "-1", ofStature(170));
    const auto light = fighter(380, "2", ofStature(90));
    strike(hero, blow("击倒"));
    EXPECT_EQ(light->getCurrLabel(), "击倒");
    advance(400);
    EXPECT_TRUE(light->isFly());

    // The light monster has to go first, or it would stand at 380 beside the heavy one and take
    // the second blow as well.
    light->dispose();
    const auto heavy = fighter(380, "2", ofStature(500));
    advance(100);
    strike(hero, blow("击倒"));
    // The hero is 170 cm tall. Against 90 cm his 击倒 launches; against 500 cm the weights are too
    // far apart, so the same blow is turned into 击退, which pushes the target along the ground
    // without lifting it.
    EXPECT_EQ(logged("虽然是击倒但是因为体重相差太大，不能成功"), 1);
    EXPECT_EQ(heavy->getCurrLabel(), "击退");
    advance(400);
    EXPECT_FALSE(heavy->isFly());
    EXPECT_GT(heavy->x(), 380);
}

TEST_F(HitReactionsTest, AGuardTakesTheBlowWithoutAHitStop) {
    const auto hero = fighter(300, "-1");
    const auto guard = fighter(380, "2", withBody("防御"));
    guard->gotoPlayLabel("防");
    listen(guard, {ZGameSprite::EVENT_UNDER_ATTACK});

    strike(hero, blow());

    EXPECT_EQ(guard->getCurrLabel(), "防御挨打");
    // A guarded blow changes the label of both sides, and the target still reports being attacked.
    // A parry, tested below, reports nothing.
    EXPECT_EQ(hero->getCurrLabel(), "被防御");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(guard->hitStop());
    ASSERT_EQ(sparks().size(), 1u);
    EXPECT_EQ(sparks()[0]->mcName(), "防御");
}

TEST_F(HitReactionsTest, GuardLevelsAgainstBreakingBlows) {
    // The number is a level. Against 破防:1 a guard of level 1 is broken and the fighter is hit,
    // level 2 ends in 弹刀 and level 3 holds. Against 破防弹刀:1 even level 1 ends in 弹刀 instead of
    // breaking, and level 3 holds again.
    const struct {
        const char* guard;
        const char* blow;
        const char* label;
    } cases[] = {{"防御", "", "防御挨打"},         {"防御:1", "破防:1", "挨打"},
                 {"防御:2", "破防:1", "弹刀"},     {"防御:3", "破防:1", "防御挨打"},
                 {"防御:1", "破防弹刀:1", "弹刀"}, {"防御:3", "破防弹刀:1", "防御挨打"}};
    // A blade bounced off rings out, in a library that this test does not have.
    allowErrors("声音没有找到");
    allowErrors("没有找到Sound");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.guard) + " / " + c.blow);
        const auto hero = fighter(300, "-1");
        const auto guard = fighter(380, "2", withBody(c.guard));
        guard->gotoPlayLabel("防");
        strike(hero, blow(c.blow));
        EXPECT_EQ(guard->getCurrLabel(), c.label);
        // Both leave and their effects get time to end, so that the next pair meets alone at the
        // same places.
        hero->dispose();
        guard->dispose();
        advance(400);
    }
}

TEST_F(HitReactionsTest, AParryDealsNothingAndBatsAnArrowBack) {
    const auto hero = fighter(300, "-1");
    const auto parrier = fighter(380, "2", withBody("格挡"));
    listen(parrier, {ZGameSprite::EVENT_UNDER_ATTACK});
    // The parrier is still in its idle label: the option on its body is enough, with no stance to
    // take up first, whereas the guards above are put into 防.
    strike(hero, blow());
    EXPECT_EQ(parrier->getCurrLabel(), "格挡");
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(parrier->hitStop());

    advance(400);
    const auto arrow = addActor(ActorClip().label("飞", 8), 300);
    arrow->name = "弓箭道具";
    arrow->setGroup("-1");
    // The arrow is sent to the right, so a falling x afterwards shows that the parry turned its
    // motion round. It also takes the parrier's group and so changes sides.
    arrow->zml->setMovie(10, 0, 0, 0);
    strike(arrow, blow({}, {}, {{"ohac", 1}}));
    EXPECT_EQ(parrier->getCurrLabel(), "道具格挡");
    EXPECT_EQ(arrow->group(), "2");
    const double at = arrow->x();
    advance(200);
    EXPECT_LT(arrow->x(), at);
}

TEST_F(HitReactionsTest, AShieldEffectBatsAProjectileBackAndFlinches) {
    const auto target = fighter(380, "2");
    const Value lib = ClipLibrary("shield").picture("ring").clip(
        "盾", ClipRecord(4).layer({keyframe("ring", 4)}).label("循环", 0, 2).label("挨打", 2, 4));
    const auto shield = make<ZClip>(lib, "盾");
    shield->gotoPlayLabel("循环");
    // The fighter's own body has no parry option here, so the batting back comes from the effect's
    // 道具反弹 alone. The shield clip is made beforehand and passed in, so that the test can read its
    // label.
    target->getExecBufferLogic()->playEffectLogic(lib, "盾", Value::record({{"道具反弹", 1}}), 0, 0, 1,
                                                  ZClip::kNoTint, {}, shield);

    const auto arrow = addActor(ActorClip().label("飞", 8), 300);
    arrow->name = "弓箭道具";
    arrow->setGroup("-1");
    // A shot arrow flies: its clip plays and its motion runs.
    arrow->play();
    arrow->zml->setMovie(10, 0, 0, 0);
    listen(target, {ZGameSprite::EVENT_UNDER_ATTACK});
    strike(arrow, blow({}, {}, {{"ohac", 1}}));
    EXPECT_EQ(shield->getCurrLabel(), "挨打");
    EXPECT_EQ(arrow->group(), "2");
    EXPECT_TRUE(heard.empty());
    const double at = arrow->x();
    advance(200);
    EXPECT_LT(arrow->x(), at);
}

TEST_F(HitReactionsTest, AReleaseOfTheAttackKeyAlwaysLetsGo) {
    const auto hero = fighter(300, "-1");
    hero->key_a(true);
    EXPECT_EQ(hero->getCurrLabel(), "攻击");
    EXPECT_EQ(hero->parentClick, "keyA");
    EXPECT_EQ(hero->keyA, 1);

    const auto monster = fighter(380, "2");
    // The monster faces right, away from the hero, so the box is moved to reach behind it.
    strike(monster, blow("击飞", {}, {{"x", -110}}));
    ASSERT_TRUE(hero->isUnderAttack());
    // The key comes up while the hero is reeling. The release has to count even then, or keyA
    // would stay at 1 and the attack would seem held down once he recovers.
    hero->key_a(false);
    EXPECT_EQ(hero->keyA, 0);
}

TEST_F(HitReactionsTest, TheAttackKeyGetsUpTheFallenAndAttacksFromTheAir) {
    ActorClip clip;
    clip.label("待机").label("攻击").label("击倒落地", 8, {{"e_label", "起身"}}).label("起身");
    clip.label("飞待机").label("飞攻击").label("跳").label("跳攻击").label("空中").label("下落");
    const auto hero = fighter(300, "-1", clip);

    hero->isHoleMovie = false;
    hero->gotoPlayLabel("击倒落地");
    hero->key_a(true);
    // Pressed while he lies on the ground, the key starts no attack; right after the press he is
    // still in the fallen label.
    EXPECT_EQ(hero->getCurrLabel(), "击倒落地");
    hero->key_a(false);

    for (const auto& [label, attack] : {std::pair{"飞待机", "飞攻击"}, std::pair{"跳", "跳攻击"}}) {
        SCOPED_TRACE(label);
        // Each round clears what the one before left behind. A jumpY of -200 puts him in the air,
        // and isHoleMovie has to be off or the running attack would keep the next label out.
        hero->setIsUnderAttack(false);
        hero->setJumpY(-200);
        hero->isHoleMovie = false;
        hero->gotoPlayLabel(label);
        advance(40);
        hero->key_a(true);
        hero->key_a(false);
        EXPECT_EQ(hero->getCurrLabel(), attack);
        advance(40);
    }
}

TEST_F(HitReactionsTest, DisposingEitherSideMidHitStopIsClean) {
    for (const bool isTargetGone : {true, false}) {
        SCOPED_TRACE(isTargetGone ? "target" : "attacker");
        const auto hero = fighter(300, "-1");
        const auto monster = fighter(380, "2");
        strike(hero, blow("击飞"));
        ASSERT_TRUE(monster->hitStop());
        (isTargetGone ? Ref<ZGameSprite>(monster) : Ref<ZGameSprite>(hero))->dispose();
        advance(600);
        // Whoever is left has to come out of the hit-stop alone: the attacker plays on without its
        // target, and the target is still launched, from 380 to beyond 450, without its attacker.
        if (isTargetGone) {
            EXPECT_TRUE(hero->isPlay());
        } else {
            EXPECT_FALSE(monster->hitStop());
            EXPECT_GT(monster->x(), 450);
        }
        EXPECT_TRUE(HitEffectLogic::hitEffectCatch().empty());
        // One of the two is already gone, so dispose runs on it a second time here.
        hero->dispose();
        monster->dispose();
    }
}

TEST_F(HitReactionsTest, ABrokenCageFreesItsCaptive) {
    const auto hero = fighter(300, "-1");
    const auto captive = fighter(380, "2");
    ActorClip cageClip = reacting();
    ClipLibrary cageLibrary = actorLibrary(cageClip, "cage");
    const auto cage = make<Longzi>(Value(cageLibrary));
    place(cage, 380);
    cage->setGroup("2");
    // The AI is started first, so that finding it stopped below shows the work of setPerson.
    captive->getAi()->start();
    cage->setPerson(captive);
    EXPECT_FALSE(captive->getAi()->isStart);
    EXPECT_TRUE(captive->isNoMoveX);
    EXPECT_TRUE(captive->isNoHitIndex);
    EXPECT_FALSE(captive->isCheckBorder());
    EXPECT_FALSE(cage->isActive);

    // The first hit takes all the cage's hp, so the cage breaks inside strike(). The captive is
    // free when that call returns, while the cage itself waits out the hit-stop before it flies
    // apart.
    cage->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, Function([cage] { cage->modifyHP(-cage->hp); }));
    strike(hero, blow());
    EXPECT_FALSE(captive->isNoMoveX);
    EXPECT_FALSE(captive->isNoHitIndex);
    EXPECT_TRUE(captive->isCheckBorder());
    EXPECT_FALSE(cage->isApart);
    // It flies apart once the killing blow's hit-stop is over.
    advance(400);
    EXPECT_TRUE(cage->isApart);
}

TEST_F(HitReactionsTest, ABirdComesInAboveTheCameraOnEitherLane) {
    ActorClip clip = reacting();
    clip.label("飞待机", 6);
    std::set<int> lanes;
    // One bird shows one lane only; a dozen are gathered to see that both lanes come up and no
    // other.
    for (int i = 0; i < 12; ++i) {
        const auto bird = make<Bird>(Value(actorLibrary(clip, "bird")));
        bird->fightInit();
        EXPECT_EQ(bird->getCurrLabel(), "飞待机");
        // Up is negative, and the bird's own height is added to the camera's so that the whole
        // bird starts out of view.
        EXPECT_EQ(bird->jumpY(), -(world->getCameraHeight() + bird->height()));
        if (world->cl) {
            EXPECT_GE(bird->x(), world->cl->left());
            EXPECT_LE(bird->x(), world->cl->right());
        }
        lanes.insert(bird->line());
        bird->dispose();
    }
    EXPECT_EQ(lanes, (std::set<int>{1, 2}));
}

// A fighter joins its lane's layer with the depth pass, on the game clock; the frozen show of a level gained
// holds that clock, and a bird that came in meanwhile was set down on the ground at the first move of its
// lane, where it stood for the rest of its turn.
TEST_F(HitReactionsTest, ABirdThatComesInWhileTheWorldIsFrozenStaysAloft) {
    ActorClip clip = reacting();
    clip.label("飞待机", 6).label("飞下降", 6).property("downNum", 100);
    Util::pauseAll(true);
    const auto bird = make<Bird>(Value(actorLibrary(clip, "bird")));
    bird->fightInit();
    const double height = bird->jumpY();
    // This is the move of its lane that could set the bird down on the ground while the clock
    // stands still.
    bird->setY(bird->y() + 10);
    advanceFrames(3);
    EXPECT_NE(bird->stage(), nullptr);
    EXPECT_EQ(bird->getCurrLabel(), "飞待机");
    EXPECT_EQ(bird->jumpY(), height);
    // The pause is global, so it must not outlast the test. The checks above are EXPECTs, which
    // let this line run even when one of them fails.
    Util::pauseAll(false);
}

TEST_F(HitReactionsTest, AFlyingFighterGlidesInsteadOfSinkingTooLow) {
    ActorClip clip = reacting();
    clip.label("飞待机", 6).label("飞下降", 6).property("downNum", 100);
    const auto bird = make<Bird>(Value(actorLibrary(clip, "bird")));
    bird->fightInit();
    bird->setJumpY(-300);
    EXPECT_EQ(bird->jumpY(), -300);
    // 100 design units, at this screen's scale and the bird's own.
    const double lowest = -100 * bird->getLibScale() * bird->scale() * bird->jScale();
    // One unit nearer the ground than allowed: with scales of 1 the limit is -100 and the call
    // asks for -99. The height is refused as a whole, not cut to the limit, so the bird keeps its
    // -300 and only changes to 飞下降.
    bird->setJumpY(lowest + 1);
    EXPECT_EQ(bird->getCurrLabel(), "飞下降");
    EXPECT_EQ(bird->jumpY(), -300);
}

TEST_F(HitReactionsTest, AGrabHoldsTheFighterInItsLabelUntilItLetsGo) {
    ActorClip clip = reacting();
    clip.label("被抓", 8);
    const auto holder = fighter(300, "-1");
    const auto held = fighter(380, "2", clip);
    // The oi option names the label that the caught fighter is kept in, and host is the time of
    // the grab: at 300 ms it is still held, at 500 ms it is free.
    const Value grab =
        box(0, 0, 60, 60, {{"oi", "粘贴标签:被抓"}, {"onHit", Value::record({{"host", 400}})}});

    EXPECT_TRUE(held->past(grab, holder));
    EXPECT_EQ(held->getCurrLabel(), "被抓");
    EXPECT_EQ(held->p_zgs(), holder);
    EXPECT_TRUE(held->hitStop());
    EXPECT_EQ(holder->pastArr.size(), 1u);
    advance(300);
    EXPECT_EQ(held->p_zgs(), holder);
    advance(200);
    EXPECT_FALSE(held->p_zgs());
    EXPECT_FALSE(held->hitStop());
}

TEST_F(HitReactionsTest, AHolderWithItsHandsFullRefusesBeforeAnythingChanges) {
    ActorClip clip = reacting();
    clip.label("被抓", 8);
    const auto holder = fighter(300, "-1");
    const auto first = fighter(380, "2", clip);
    const auto second = fighter(390, "2", clip);
    const Value grab = box(0, 0, 60, 60, {{"oi", "粘贴标签:被抓"}});
    ASSERT_TRUE(first->past(grab, holder));

    // The holder already has the first fighter. It has to refuse before the second one's label or
    // link is touched, or that fighter would be stuck in a grab that nobody ends.
    EXPECT_FALSE(second->past(grab, holder));
    EXPECT_FALSE(second->pzm);
    EXPECT_TRUE(second->pastLabel.empty());
    EXPECT_EQ(second->getCurrLabel(), "待机");
    // So nothing keeps it from playing its own labels.
    EXPECT_TRUE(second->gotoPlayLabel("攻击").isPresent());
}

TEST_F(HitReactionsTest, TheWeaponLeavesATrailThatFades) {
    Value clip = reacting();
    // The blade lies in every frame of the clip, so there is a weapon to copy whenever the trail
    // takes one.
    clip["layers"].push(Value::list({keyframe("blade", clip["totalFrame"].toInt())}));
    ClipLibrary library = actorLibrary(clip);
    library.picture("blade", 80, 8).set("otherGroup", Value::record({{"blade", "wuqi"}}));
    const auto hero = make<RMBasicPerson>(Value(library));
    place(hero, 300);
    const auto trail = [&] {
        int copies = 0;
        for (const auto& child : world->mosterSp->children()) copies += Value(child).as<Ghost>() ? 1 : 0;
        return copies;
    };
    const int before = trail();
    hero->wuqiGhostStart();
    // Started twice on purpose: the copies must still number no more than 4, and a single stop
    // must end the trail.
    hero->wuqiGhostStart();
    advance(1000);
    EXPECT_GT(trail() - before, 0);
    // Old copies fade while new ones appear, so even a whole second does not pile them up.
    EXPECT_LE(trail() - before, 4);
    hero->wuqiGhostStop();
    EXPECT_EQ(hero->wuqiGhostTime, 0);
    advance(500);
    EXPECT_EQ(trail(), before);
}

TEST_F(HitReactionsTest, ASpiderHitBeforeItsDescentStaysDown) {
    ActorClip clip = reacting();
    clip.label("拉丝下落", 4).label("掉落", 4).label("下落", 4);
    const auto spider = make<Zhizhu>(Value(actorLibrary(clip, "spider")));
    place(spider, 380);
    spider->setGroup("2");
    EXPECT_EQ(spider->getCurrLabel(), "拉丝下落");
    const double hanging = spider->jumpY();
    EXPECT_LT(hanging, 0);

    spider->fightInit();
    ASSERT_TRUE(spider->dl);
    EXPECT_TRUE(spider->fightIniting);
    // The event is sent by itself, with no attacker, so nothing but the spider's own listener can
    // change its label.
    spider->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK, false, Value::record());
    EXPECT_EQ(spider->getCurrLabel(), "击倒");
    EXPECT_FALSE(spider->fightIniting);
    // This leaves time for the descent that fightInit had prepared. The hit must have called it
    // off, or the spider would go to 掉落 after being knocked down.
    advance(2500);
    EXPECT_NE(spider->getCurrLabel(), "掉落");
}

TEST_F(HitReactionsTest, TheBossSpinsAThreadOnlyForADescentItPlays) {
    ActorClip clip = reacting();
    clip.label("下落", 4)
        .label("拉丝下落", 4)
        .boxes("拉丝下落", 0, {borderBox(), box(30, 0, 2, 2, {{"id", "蜘蛛丝"}})});
    const auto boss = make<BossZhiZhu>(Value(actorLibrary(clip, "boss")));
    place(boss, 380);
    boss->setGroup("2");
    boss->gotoPlayLabel("拉丝下落");
    ASSERT_TRUE(boss->xian);
    EXPECT_EQ(boss->xian->parent().get(), boss.get());

    advance(200);
    // The descent label would otherwise refuse to make way for the idle one.
    boss->isHoleMovie = false;
    boss->gotoPlayLabel("待机");
    // On leaving the descent the thread comes off the boss at once but lives on for a while; after
    // another 1200 ms the boss has let go of it.
    EXPECT_NE(boss->xian->parent().get(), boss.get());
    advance(1200);
    EXPECT_FALSE(boss->xian);

    // A descent that is refused spins nothing.
    boss->isHoleMovie = true;
    boss->gotoPlayLabel("攻击");
    const double height = boss->jumpY();
    // The attack keeps its label, so the descent does not begin. The thread and the change of
    // height have to depend on the label being taken, not on its being asked for.
    boss->gotoPlayLabel("拉丝下落");
    EXPECT_FALSE(boss->xian);
    EXPECT_EQ(boss->jumpY(), height);
}

}  // namespace
}  // namespace quorin::test
