/*
 * Checks the way from an attack box to lost health. Attackers show boxes through areaHandle,
 * GameHitCheck picks the targets by side, lane, distance and repeat rules, and a Dummy notes what
 * arrives in hitLogic. Tests of guards, turned-back projectiles and follow-up moves look at what
 * else a strike sets off. The damage tests skip the search and hand a hit record straight to
 * underAttackModifyHPLogic, with a plug-in hook supplying the raw damage. Loops over cases dispose
 * their actors and empty the world's list, since leftovers would be struck in the next case.
 */
#include <gmock/gmock.h>

#include <functional>

#include "game/ai/ZAI.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/effect/HitTextEffect.h"
#include "hitcheck/GameHitCheck.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// An actor that notes the blows that reach it, and may do something unkind while it reacts.
class Dummy : public ZGameSprite {
public:
    // Replaces the normal reaction, so a struck Dummy loses no health and stays in place. A call
    // with isNoHitCheck is a mere touch: it is counted apart and leaves the notes of the last hit
    // alone. The reaction runs last, because it may read those notes or dispose the actor.
    void hitLogic(const Value& h_o, const Ref<ZGameSprite>& gs, Point p, const Value& u_o, bool, int,
                  bool isNoHitCheck) override {
        if (isNoHitCheck) return ++touches, void();
        ++hits;
        lastBox = u_o;
        lastPoint = p;
        lastAttacker = gs;
        lastAttackBox = h_o;
        if (reaction) reaction();
    }

    int hits = 0;
    int touches = 0;
    Value lastBox;
    Value lastAttackBox;
    Point lastPoint;
    Ref<ZGameSprite> lastAttacker;
    // Run on hits but not on touches. The tests' lambdas capture locals by reference, so it may
    // only run while the scope that set it is alive.
    std::function<void()> reaction;
};

/// A blow from 20 to 110 ahead of a figure that faces right, at chest height.
Value blow(Fields onHit = {}, Fields more = {}) {
    Value box = test::box(ActorClip::kWidth / 2 + 20, 40, 90, 60, more);
    Value record = Value::record();
    for (const auto& [key, value] : onHit) record.set(key, value);
    // The record is set even when it is empty, and it is built anew for each call, so two blows
    // never share one unless a test passes the same box twice.
    box.set("onHit", record);
    return box;
}

class HitsTest : public ActorTest {
public:
    HitsTest() { world->hitCheck = make<GameHitCheck>(world); }

    // The defaults fit together: an attacker at 300 on side "2" reaches from 320 to 410 with a
    // blow, and a dummy stands at 380 on side "-1".
    Ref<ZGameSprite> attacker(double x = 300, const std::string& group = "2",
                              const Value& clip = ActorClip::standard()) {
        const auto actor = addActor(clip, x);
        actor->setGroup(group);
        return actor;
    }

    Ref<Dummy> dummy(double x = 380, int line = 1, const std::string& group = "-1") {
        const auto actor = make<Dummy>(Value(actorLibrary()));
        place(actor, x, line);
        actor->setGroup(group);
        // The body box gives a blow something to land on before the target has shown any frame of
        // its own.
        actor->areaHandle(Value::list({borderBox()}));
        return actor;
    }

    /// A frame that shows the body and that box.
    static void strikeWith(const Ref<ZGameSprite>& actor, const Value& box) {
        actor->areaHandle(Value::list({borderBox(), box}));
    }
};

TEST_F(HitsTest, ABoxStrikesAgainOnlyAsItsRecordAllows) {
    // The frames come at 0, 100 and so on up to 900 ms. An interval hi of 300 therefore lets the
    // strikes at 0, 300, 600 and 900 through, which makes four, whether it is a number or text.
    // mhn caps the hits on a target, and with both set the cap of 2 is reached first.
    const struct {
        Fields onHit;
        int hits;
    } cases[] = {{{}, 10},           {{{"mhn", 1}}, 1},    {{{"mhn", 2}}, 2},
                 {{{"hi", 300}}, 4}, {{{"hi", "300"}}, 4}, {{{"hi", 300}, {"mhn", 2}}, 2}};
    for (const auto& c : cases) {
        const auto striker = attacker();
        const auto target = dummy();
        const Value box = blow(c.onHit);
        // Ten frames, 100 ms apart, that bring the same box.
        for (int frame = 0; frame < 10; ++frame) {
            strikeWith(striker, box);
            advance(100);
        }
        EXPECT_EQ(target->hits, c.hits) << json::stringify(box["onHit"]);
        striker->dispose();
        target->dispose();
        // Disposed actors are dropped from the list too, so that the next case meets only its own
        // pair.
        world->worldSprites.clear();
    }
}

TEST_F(HitsTest, AStrikeSpendsTheLiveBoxesAndRecordsTheHit) {
    const auto striker = attacker();
    const auto target = dummy();
    Value cooling = blow({{"checkCD", 5000}});
    // Far out of reach, so this box can only miss.
    cooling.set("x", 1000);
    // Asking once starts the cooldown, so the box is already cooling when the frame brings it.
    striker->isCheckHitCD(cooling["onHit"]);
    striker->areaHandle(Value::list({borderBox(), blow(), cooling}));

    ASSERT_EQ(target->hits, 1);
    EXPECT_EQ(target->lastAttacker, striker);
    EXPECT_EQ(target->lastBox["p"]["x"], target->lastPoint.x);
    const auto& live = striker->uarea();
    // Of the three boxes given, the blow that struck is spent, while the cooling one stays live
    // for later.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_TRUE(std::ranges::any_of(live, [&](const Value& box) { return box.same(cooling); }));
    // The miss of the cooling box took the hit's entry out, and carries its count on.
    const Value entry = striker->passHItV[striker->passHItV.size() - 1];
    EXPECT_TRUE(entry["zgs"].same(target));
    EXPECT_EQ(entry["hitNum"], 1);
    EXPECT_FALSE(entry.has("hitTime"));

    // Within ten ms of a strike only a forced resolution runs.
    const Value another = blow({}, {{"checkMe", 1}});
    striker->pushuarea(another);
    striker->execAreas();
    EXPECT_EQ(target->hits, 1);
    advance(20);
    striker->execAreas();
    EXPECT_EQ(target->hits, 2);
}

TEST_F(HitsTest, SidesAndLanesDecideWhoIsOffered) {
    // checkMe offers friends as well. isCross reaches into other lanes, but only in a world where
    // isJumpLine is set. ocp limits the box to a target that is grabbed, so this free one is left
    // out. An mhn of 1 keeps the expected count at one hit or none.
    const struct {
        const char* name;
        std::string group;
        int line;
        Fields box;
        bool isJumpLine;
        int hits;
    } cases[] = {{"enemy", "-1", 1, {}, true, 1},
                 {"friend", "2", 1, {}, true, 0},
                 {"friend, with checkMe", "2", 1, {{"checkMe", 1}}, true, 1},
                 {"other lane", "-1", 2, {}, true, 0},
                 {"other lane, crossing", "-1", 2, {{"isCross", 1}}, true, 1},
                 {"other lane, crossing where lanes are fixed", "-1", 2, {{"isCross", 1}}, false, 0},
                 {"grabbed only", "-1", 1, {{"ocp", 1}}, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag belongs to the world, which the cases share, so each case sets it again.
        world->isJumpLine = c.isJumpLine;
        const auto striker = attacker();
        const auto target = dummy(380, c.line, c.group);
        strikeWith(striker, blow({{"mhn", 1}}, c.box));
        EXPECT_EQ(target->hits, c.hits);
        striker->dispose();
        target->dispose();
        world->worldSprites.clear();
    }
}

TEST_F(HitsTest, UntouchableOrLaneChangingActorsAreNeverOffered) {
    const auto striker = attacker();
    const auto untouchable = dummy(380);
    // A currType of 3 makes the actor untouchable.
    untouchable->currType = 3;
    const auto changing = dummy(390);
    changing->isJumpLineing = true;
    strikeWith(striker, blow());
    EXPECT_EQ(untouchable->hits + changing->hits, 0);
    // The two are held back in different places: checkTarget itself refuses the untouchable one
    // but accepts the one that is changing lanes, which has to be left out before that test.
    EXPECT_FALSE(GameHitCheck::checkTarget(blow(), striker, untouchable));
    EXPECT_TRUE(GameHitCheck::checkTarget(blow(), striker, changing));
}

TEST_F(HitsTest, TheNearestAreStruckFirstAndCountsStopTheCheck) {
    // mhn counts for each target on its own, so all three are struck once. type 1 ends the check
    // after the first target, and hitCheckNum ends it after that many.
    const struct {
        Fields onHit;
        std::vector<int> hits;
    } cases[] = {{{{"mhn", 1}}, {1, 1, 1}}, {{{"type", 1}}, {1, 0, 0}}, {{{"hitCheckNum", 2}}, {1, 1, 0}}};
    for (const auto& c : cases) {
        const auto striker = attacker();
        // Given farthest first, so that the order of the world's list is not the order of distance.
        const std::vector targets = {dummy(400), dummy(380), dummy(350)};
        strikeWith(striker, blow(c.onHit));
        // The results are read nearest first, the reverse of the order of creation.
        EXPECT_THAT((std::vector{targets[2]->hits, targets[1]->hits, targets[0]->hits}),
                    ::testing::ElementsAreArray(c.hits));
        striker->dispose();
        for (const auto& target : targets) target->dispose();
        world->worldSprites.clear();
    }
}

TEST_F(HitsTest, ABoxFlaggedPTouchesThoseThatItMayNotHitAgain) {
    const auto striker = attacker();
    const auto target = dummy();
    // The one hit that mhn allows is used up by the first frame, so with p set the second frame
    // arrives as a touch.
    const Value box = blow({{"mhn", 1}}, {{"p", 1}});
    strikeWith(striker, box);
    advance(100);
    strikeWith(striker, box);
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(target->touches, 1);
}

TEST_F(HitsTest, TwoActorsOfOneClipStrikeInTheSameTick) {
    const auto target = dummy(400);
    const auto left = attacker(330);
    const auto right = attacker(340);
    // Actors of one clip share the record itself. No time passes between the two strikes, so
    // counts and cooldowns kept on the record instead of on the striker would block the second
    // one.
    const Value shared = blow({{"mhn", 1}, {"checkCD", 1000}});
    strikeWith(left, shared);
    strikeWith(right, shared);
    EXPECT_EQ(target->hits, 2);
    // Each cools the shared record down on its own.
    EXPECT_TRUE(left->isCheckHitCD(shared["onHit"]));
    EXPECT_TRUE(right->isCheckHitCD(shared["onHit"]));
    const auto third = attacker(320);
    // The first question about a record answers false, since no cooldown of this actor's own was
    // running.
    EXPECT_FALSE(third->isCheckHitCD(shared["onHit"]));
}

TEST_F(HitsTest, TheBodyBoxNearestTheAttackerIsStruck) {
    const Value left = box(0, 0, 30, ActorClip::kHeight, {{"type", 2}});
    const Value right = box(30, 0, 30, ActorClip::kHeight, {{"type", 2}});
    const auto target = dummy();
    // Two halves that meet at 30, so a blow across the body touches both and one must be chosen.
    target->u_area = {left, right};
    const Value whole = target->getFormatAreaObj(borderBox());
    const auto strikeAcross = [&](const Ref<ZGameSprite>& striker) {
        // checkHit gets the whole body as the struck area. Both halves qualify equally, and only
        // the striker's place and kind decide between them.
        target->checkHit(whole["x"].toNumber(), whole["y"].toNumber(), whole["x2"].toNumber(),
                         whole["y2"].toNumber(), blow(), striker, false, 0);
        return target->lastBox;
    };

    // A projectile strikes from behind itself; a fighter from its own side.
    EXPECT_TRUE(strikeAcross(attacker()).same(left));
    // At 500 the fighter stands to the right of the target at 380, so the right half is on its own
    // side.
    const auto fighter = addFighter(ActorClip::standard(), 500);
    ASSERT_TRUE(fighter->isFighter());
    EXPECT_TRUE(strikeAcross(fighter).same(right));
    EXPECT_EQ(target->hits, 2);
}

TEST_F(HitsTest, TheAttackerFollowsItsStrikeUpWithinASecond) {
    // 2 puts the attacker on the target's own place, 1 behind it and 3 in front of it, each half a
    // body width away from 380.
    const struct {
        int position;
        double x;
    } cases[] = {{2, 380}, {1, 380 + ActorClip::kWidth / 2}, {3, 380 - ActorClip::kWidth / 2}};
    // The target faces the attacker: behind it is its far side, and the attacker's side is the near one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const auto striker = attacker();
        const auto target = dummy();
        // As a fighter's reaction does, the target tells the attacker that it was struck.
        target->reaction = [&] {
            striker->lastAttackGS = target;
            striker->lastAttackHO = target->lastAttackBox;
            striker->lastAttackTime = ZSetTimeout::localNow();
        };
        // Front and back depend on where the target faces, so it is turned before the strike.
        target->turnLeft(true);
        ASSERT_EQ(target->gameDirection(), -1);
        strikeWith(striker, blow({{"mhn", 1}, {"onHitPosition", c.position}}));
        // The move does not happen within the strike itself but a moment later, and it uses up
        // onHitObj.
        advance(20);
        EXPECT_NEAR(striker->x(), c.x, 1);
        EXPECT_TRUE(striker->onHitObj.isAbsent());
        striker->dispose();
        target->dispose();
        world->worldSprites.clear();
    }
}

TEST_F(HitsTest, TheMoveNextToTheTargetWaitsForItsLabels) {
    const Value clip = ActorClip::standard().label("起手", 3).label("收势", 3).label("其他", 3);
    const auto striker = attacker(300, "2", clip);
    const auto target = dummy();
    target->reaction = [&] {
        striker->lastAttackGS = target;
        striker->lastAttackHO = target->lastAttackBox;
        striker->lastAttackTime = ZSetTimeout::localNow();
    };
    // The labels belong on the box, next to onHit and not inside it.
    const Fields labels = {{"onHitPositionBeginLabel", "起手"}, {"onHitPositionEndLabel", "收势"}};
    strikeWith(striker, blow({{"mhn", 1}, {"onHitPosition", 2}, {"hit_cx", 40}}, labels));
    // The camera's offset is set by the strike at once, before the attacker moves.
    EXPECT_EQ(striker->cameraPX, 40 * Util::powerScale);
    advance(20);
    EXPECT_EQ(striker->currPlayLabel(), "起手");
    EXPECT_EQ(striker->x(), 300) << "the move waits for the end of the begin label";
    // The begin label has three frames. The limit of 1000 ms keeps the test from waiting without
    // end if the label never finishes.
    ASSERT_TRUE(advanceUntil([&] { return striker->currPlayLabel() != "起手"; }, 1000));
    EXPECT_EQ(striker->x(), 380);
    EXPECT_EQ(striker->currPlayLabel(), "收势");

    // Another label cuts the wait short, and the next strike sets the camera's offset anew.
    striker->setPosition(300, striker->y());
    // The target has used up its mhn of 1. Without forgetting the earlier hit, the second strike
    // would not land.
    striker->clearPassHit();
    strikeWith(striker, blow({{"mhn", 1}, {"onHitPosition", 2}}, labels));
    // This record has no hit_cx, and the offset goes back to 0 instead of keeping the old value.
    EXPECT_EQ(striker->cameraPX, 0);
    advance(20);
    // Leaving the begin label cancels the move for good: the label is then played again for ten
    // frames, longer than its three, and the attacker stays at 300.
    striker->gotoPlayLabel("其他");
    advance(100);
    striker->gotoPlayLabel("起手");
    advance(10 * ActorClip::kFrameMs);
    EXPECT_EQ(striker->x(), 300);
}

TEST_F(HitsTest, AFollowUpTooLateOrInFlightIsDropped) {
    const auto striker = attacker();
    const auto target = dummy();
    striker->lastAttackGS = target;
    striker->lastAttackTime = ZSetTimeout::localNow();
    striker->onHitObj = Value::record({{"onHitPosition", 2}});
    // 1100 ms is past the second within which a strike can be followed up.
    advance(1100);
    striker->delayOnHitCheck();
    EXPECT_EQ(striker->x(), 300);

    striker->lastAttackTime = ZSetTimeout::localNow();
    striker->ai = make<ZAI>(striker);
    striker->ai->type = "逃跑";
    striker->delayOnHitCheck();
    EXPECT_EQ(striker->x(), 300);
}

TEST_F(HitsTest, AProjectilesBodyStrikesAgainAfterItsIntervalWithoutNewFrames) {
    const auto arrow = attacker();
    const auto target = dummy(300);
    // The hit object makes the projectile's whole body strike, at once and then on its own timer.
    // Within the next 1000 ms it strikes at 300, 600 and 900, which makes four in all.
    arrow->setHitObject(Value::record({{"onHit", Value::record({{"hi", 300}})}}));
    EXPECT_EQ(target->hits, 1);
    advance(1000);
    EXPECT_EQ(target->hits, 4);
    // Disposal must stop that timer too, so a further second adds no hit.
    arrow->dispose();
    advance(1000);
    EXPECT_EQ(target->hits, 4);
}

TEST_F(HitsTest, TheFirstTestOfAPathIsItsPoint) {
    const auto arrow = attacker();
    const auto target = dummy(300);
    // With no earlier place to draw a path from, the first test covers only the projectile's
    // present position, and the contact point is exactly that.
    arrow->checkPoint = Value::record({{"onHit", Value::record({{"hi", 300}})}});
    arrow->execAreas();
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(target->lastPoint.x, arrow->x());
    EXPECT_EQ(target->lastPoint.y, arrow->floorY());
}

TEST_F(HitsTest, ThePlainKnockFlashesRedAndKeepsItsVectorOnTheRecord) {
    const auto striker = attacker();
    const auto target = dummy();
    const Value onHit = Value::record({{"hox", 6}, {"f_label", "击倒落地"}});
    // Called directly, so the reaction of the base class runs here and not the Dummy's notes.
    target->underAttack(Value::record({{"o", Value::record()}, {"onHit", onHit}}), {}, striker);

    // The worked-out vector is stored on the attack's own record under a key that holds the
    // target's scale, so targets of different sizes do not overwrite each other's. A missing hoy
    // counts as 0.
    const Value knock = onHit[Key("o_" + toText(target->scale()))];
    EXPECT_EQ(knock["hox"], 6);
    EXPECT_EQ(knock["hoy"], 0);
    EXPECT_EQ(target->d_label, "空中");
    EXPECT_EQ(target->f_label(), "击倒落地");
    EXPECT_EQ(target->color(), 0xFF0000u);
    advance(300);
    EXPECT_EQ(target->color(), 0xFFFFFFu);
}

TEST_F(HitsTest, AGuardHoldsUntilItsLevelIsBroken) {
    // The guard breaks when the attack's level is at least the guard's. Without numbers both are
    // 0, so a plain break beats a plain guard, and 1 against 2 fails while 2 against 2 succeeds.
    // "破防弹刀" breaks guards as well. A body without the option never guards.
    const struct {
        Fields attack;
        Fields body;
        bool isGuarded;
    } cases[] = {{{}, {{"oi", "防御"}}, true},
                 {{{"oi", "破防"}}, {{"oi", "防御"}}, false},
                 {{{"oi", "破防:1"}}, {{"oi", "防御:2"}}, true},
                 {{{"oi", "破防:2"}}, {{"oi", "防御:2"}}, false},
                 {{{"oi", "破防弹刀:3"}}, {{"oi", "防御:2"}}, false},
                 {{}, {}, false}};
    for (const auto& c : cases) {
        // Only the options count here, so the attack box can be as small as one by one.
        const Value attack = box(0, 0, 1, 1, c.attack);
        const Value body = borderBox(c.body);
        EXPECT_EQ(ZGameSprite::checkIsFangyu(attack, body), c.isGuarded)
            << json::stringify(attack) << json::stringify(body);
    }
}

TEST_F(HitsTest, AProjectileMeetingABladeIsTurnedBackAndHitsNobody) {
    const auto target = dummy(380);
    const Value blade = blow();
    // The target shows its body and a blade of its own. Facing right at 380, the blade reaches
    // from 400 to 490 and meets the arrow's box, which reaches from 320 to 410.
    target->areaHandle(Value::list({borderBox(), blade}));
    const auto arrow = attacker();
    listen(world, {ZWorld::EVENT_HIT_PROP});
    strikeWith(arrow, blow({}, {{"ohac", 1}}));

    // The meeting of the two boxes replaces the hit: although the arrow's box also covers the
    // target, the target is not struck, and the arrow changes sides.
    EXPECT_EQ(target->hits, 0);
    EXPECT_EQ(arrow->group(), target->group());
    EXPECT_EQ(arrow->turnBackZGS, target);
    EXPECT_THAT(heard, ::testing::ElementsAre("EVENT_HIT_PROP"));
}

TEST_F(HitsTest, AProjectileThatFliesBackJoinsTheBladesSide) {
    const auto target = dummy(380);
    target->areaHandle(Value::list({borderBox(), blow()}));
    // The clip has the label that ohag names, so this arrow plays its way back. The outcome for
    // target and side is the same as without it.
    const auto arrow = attacker(300, "2", ActorClip::standard().label("飞回"));
    strikeWith(arrow, blow({{"ohag", "飞回"}}, {{"ohac", 1}}));
    EXPECT_EQ(target->hits, 0);
    EXPECT_EQ(arrow->group(), "-1");
}

TEST_F(HitsTest, ActorsThatGoMidHitAreLeftCleanly) {
    // All three targets stand within the attacker's reach of 320 to 410. The struck first one, at
    // 350, reaches from 370 to 460 and so hits the other two but not the attacker behind it.
    const auto striker = attacker();
    const auto first = dummy(350);
    const auto second = dummy(380);
    const auto third = dummy(400);
    // The nearest, when struck, strikes back (which sorts the world's list anew), takes the next one out of
    // the world and disposes it and the attacker.
    first->setGroup("3");
    bool isStruck = false;
    first->reaction = [&] {
        // Later blows reach this actor as well, and without the guard it would strike back and
        // dispose the others again.
        if (std::exchange(isStruck, true)) return;
        strikeWith(first, blow());
        // The list changes while the attacker's check is still going through its targets, so that
        // check must not rely on the world's list staying as it was.
        std::erase(world->worldSprites, Ref<ZGameSprite>(second));
        second->dispose();
        striker->dispose();
    };
    strikeWith(striker, blow());
    EXPECT_EQ(first->hits, 1);
    // Only the blow struck back reached the others: the attacker's check ended with the attacker.
    EXPECT_EQ(second->lastAttacker, first);
    EXPECT_EQ(third->lastAttacker, first);
    // One hit each, both from the blow struck back; a check that had gone on after the attacker's
    // disposal would have added more.
    EXPECT_EQ(second->hits + third->hits, 2);
    EXPECT_TRUE(striker->isDispose());

    // A target that disposes itself in its reaction.
    const auto other = attacker(320);
    // The actor goes away inside its own hitLogic, so the check must still hold it until the call
    // returns.
    third->reaction = [&] { third->dispose(); };
    strikeWith(other, blow());
    EXPECT_EQ(third->lastAttacker, other);
    EXPECT_TRUE(third->isDispose());
}

// Damage.

class DamageTest : public HitsTest {
public:
    DamageTest() {
        // The hook reads hookDamage when a blow is worked out, so a test can change the damage
        // between blows. It is installed again for each test, which also undoes a replacement made
        // by an earlier one.
        Util::pluginObj.set("underAttack", Function([this](const Value&, const Value&) {
                                return Value::record({{"hp", hookDamage}, {"armorNum", 0}});
                            }));
    }

    // Builds the record that a hit check would pass on: the attack box, the body box and the point
    // of contact.
    Value hitOn(const Ref<ZGameSprite>& target, const Value& attackBox = blow(),
                const Value& body = borderBox()) {
        return Value::record(
            {{"h_o", attackBox}, {"u_o", body}, {"p", Value::record({{"x", target->x()}, {"y", 500}})}});
    }

    // Damage is negative, since it is added to health as a change.
    double hookDamage = -10;
};

TEST_F(DamageTest, TheRecordIsScaledGuardedAndNeverBelowOnePoint) {
    // The scale multiplies the hook's damage, and a scale of 2 marks a critical hit while 1.5 does
    // not. A loss of 0.4 is raised to a whole point. A guard lets a fifth through, so 10 becomes
    // 2.
    const struct {
        double hook, scale;
        bool isGuarded;
        double hp;
        bool isCrit;
    } cases[] = {{-10, 1, false, -10, false},
                 {-10, 2, false, -20, true},
                 {-10, 1.5, false, -15, false},
                 {-0.4, 1, false, -1, false},
                 {-10, 1, true, -2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.hook, c.scale));
        hookDamage = c.hook;
        const auto striker = attacker();
        const auto target = dummy();
        target->hp = target->maxHP = 100;
        const Value body = borderBox(c.isGuarded ? Fields{{"oi", "防御"}} : Fields{});
        const Value record = target->underAttackModifyHPLogic(striker, hitOn(target, blow(), body), c.scale);
        ASSERT_TRUE(record.isRecord());
        EXPECT_DOUBLE_EQ(record["hp"].toNumber(), c.hp);
        EXPECT_EQ(record["isCrit"].truthy(), c.isCrit);
        EXPECT_DOUBLE_EQ(target->hp, 100 + c.hp);
    }
}

TEST_F(DamageTest, LastingEffectsWeighTheBlowAfterTheGuard) {
    provideLibrary("effect", "other",
                   ClipLibrary("effect").clip("持续", ClipRecord(2).layer({keyframe("", 2)})));
    const struct {
        // NaN stands for no effect on that side. The guard first cuts ten to two; then defence
        // divides and attack multiplies: 2 / 2 = 1, 2 x 1.5 = 3, and both together 2 / 2 x 1.5 =
        // 1.5. A defence of 0 is ignored, not divided by.
        double defence, attack, hp;
    } cases[] = {{2, kNaN, -1}, {kNaN, 1.5, -3}, {2, 1.5, -1.5}, {0, kNaN, -2}};
    const auto keep = [](const Ref<ZGameSprite>& actor, Key key, double factor) {
        if (isNaN(factor)) return;
        actor->ebl = make<ExecBufferLogic>(actor);
        actor->ebl->playEffectLogic("effect", "持续", Value::record({{key, factor}}), 0, 60'000);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("defence {}, attack {}", c.defence, c.attack));
        const auto striker = attacker();
        const auto target = dummy();
        keep(target, "防御力", c.defence);
        keep(striker, "攻击力", c.attack);
        // A guarded blow of ten: two, before the effects weigh it.
        const Value guarded = hitOn(target, blow(), borderBox({{"oi", "防御"}}));
        EXPECT_DOUBLE_EQ(target->underAttackModifyHPLogic(striker, guarded)["hp"].toNumber(), c.hp);
        striker->dispose();
        target->dispose();
    }
}

TEST_F(DamageTest, ARecordOfBuffersAloneCostsNoHealth) {
    Util::pluginObj.set("underAttack", Function([](const Value&, const Value&) {
                            return Value::record({{"buffer", Value::list()}});
                        }));
    const auto striker = attacker();
    const auto target = dummy();
    target->hp = 100;
    // The scale of 2 must not turn the missing hp into a number, so the key stays absent and
    // health is untouched.
    const Value record = target->underAttackModifyHPLogic(striker, hitOn(target), 2);
    EXPECT_FALSE(record.has("hp"));
    EXPECT_EQ(target->hp, 100);
}

TEST_F(DamageTest, HitsAreCountedOnBothSidesAndTheEventsCarryTheRecord) {
    const auto striker = attacker();
    const auto target = dummy();
    listen(striker, {ZGameSprite::EVENT_ATTACK_NUM});
    listen(target, {ZGameSprite::EVENT_UNDER_ATTACK_NUM});
    for (int i = 0; i < 4; ++i) {
        target->underAttackModifyHPLogic(striker, hitOn(target));
        advance(20);
    }
    EXPECT_EQ(target->hitNum, 4);
    EXPECT_EQ(striker->attackHitNum, 4);
    // Four blows send one event on each side, which makes eight.
    EXPECT_EQ(heard.size(), 8u);

    // A tick of a lasting effect is no blow: it is not counted, and a guard does not soften it.
    const Value guarded = hitOn(target, blow(), borderBox({{"oi", "防御"}}));
    // The last argument marks a tick of a lasting effect. The full 10 is taken instead of the
    // guarded 2, and the count stays at 4.
    EXPECT_EQ(target->underAttackModifyHPLogic(striker, guarded, 1, 1)["hp"], -10);
    EXPECT_EQ(target->hitNum, 4);
}

TEST_F(DamageTest, EachBlowPopsItsNumberOverTheTarget) {
    ClipLibrary glyphs("effect");
    for (int digit = 0; digit < 10; ++digit) glyphs.picture(Key("_" + std::to_string(digit)), 30, 60);
    // Only the digits and "dead" exist as pictures; a request for any other picture adds no entry.
    provideLibrary("effect", "other", glyphs.picture("dead", 80, 40));
    world->he = make<HitTextEffect>(root);
    const auto striker = attacker();
    const auto target = dummy();
    for (int i = 0; i < 4; ++i) {
        target->underAttackModifyHPLogic(striker, hitOn(target));
        advance(20);
    }
    // The fourth blow also asks for "hit4", which is no picture: the counter over the head shows the count.
    EXPECT_EQ(world->he->numEntries(), 4);
    ASSERT_TRUE(world->he->parent());

    // The four blows have left 60 health, so this one kills and shows the word as well as its
    // number.
    hookDamage = -1000;
    target->underAttackModifyHPLogic(striker, hitOn(target));
    EXPECT_EQ(world->he->numEntries(), 6) << "the number and the word";
}

TEST_F(DamageTest, StoppedNumbersCostNoHealthAndTouchingBoxesNothingAtAll) {
    const auto striker = attacker();
    const auto target = dummy();
    // The flag is static and would outlive this test, so it is set back below. While it is on, the
    // blow is still counted, but no record comes back.
    ZGameSprite::isStopAttackNum = true;
    EXPECT_TRUE(target->underAttackModifyHPLogic(striker, hitOn(target)).isAbsent());
    EXPECT_EQ(target->hp, 100);
    EXPECT_EQ(target->hitNum, 1);
    ZGameSprite::isStopAttackNum = false;

    // A box with nhc is not even counted, so hitNum stays at the 1 from before.
    EXPECT_TRUE(target->underAttackModifyHPLogic(striker, hitOn(target, blow({}, {{"nhc", 1}}))).isAbsent());
    EXPECT_EQ(target->hitNum, 1);
}

TEST_F(DamageTest, LifeStealHealsTheOwnerOfAProjectile) {
    const auto owner = attacker(200);
    owner->hp = 50;
    const auto arrow = attacker();
    // prop_user names the one who gains from the projectile's blows.
    arrow->prop_user = owner;
    arrow->hp = 50;
    const auto target = dummy();
    // Without a number the option gives back the whole damage, so 50 + 10 makes 60, and the arrow
    // gains nothing.
    target->underAttackModifyHPLogic(arrow, hitOn(target, blow({}, {{"dape", "吸血"}})));
    EXPECT_EQ(owner->hp, 60);
    EXPECT_EQ(arrow->hp, 50);
    // With 50 after the colon half of the 10 is given back. Here the owner strikes for itself and
    // goes from 60 to 65.
    target->underAttackModifyHPLogic(owner, hitOn(target, blow({}, {{"dape", "吸血:50"}})));
    EXPECT_EQ(owner->hp, 65);
}

TEST_F(DamageTest, TheDebugKillSparesThePlayersSide) {
    Util::isHitkill = true;
    const auto striker = attacker();
    // The monster shares the striker's side, which does not matter here because the search for
    // targets is skipped.
    const auto monster = dummy(380, 1, "2");
    const auto friendly = dummy(390, 1, "-1");
    monster->underAttackModifyHPLogic(striker, hitOn(monster));
    friendly->underAttackModifyHPLogic(striker, hitOn(friendly));
    // The hook still asks for 10, so the monster's death comes from the flag alone, while the
    // actor on side "-1" loses just those 10.
    EXPECT_LE(monster->hp, 0);
    EXPECT_EQ(friendly->hp, 90);
}

}  // namespace
}  // namespace quorin::test
