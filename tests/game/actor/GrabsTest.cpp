/*
 * Checks how one actor holds another, either fixed to a grab box or drawn to a named point over
 * time. The link has two sides: the victim knows its holder and box, and the grabber keeps a list
 * of those it holds. Tests either set up both sides by hand or let pastMoveTo do it, then compare
 * the victim's place with the box or point worked out afresh from the grabber. Placement can be
 * asked for at once or left to a timer, so several tests count timers.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "support/engine/Actors.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

/// A grab box ahead of the grabber's middle, at the height of its chest.
const Value kGrabBox = box(ActorClip::kWidth / 2 + 10, 40, 40, 60, {{"oi", "抓投"}});

class GrabsTest : public ActorTest {
public:
    /// The grabber holds `victim` on its grab box, as the hit rules start a throw.
    static void grab(const Ref<ZGameSprite>& grabber, const Ref<ZGameSprite>& victim) {
        // Both sides of the link are set here. The victim needs its holder and its box to be
        // placed, and the grabber needs the entry in its list to carry the victim along and to let
        // it go.
        victim->past(kGrabBox, grabber);
        victim->pastObj = kGrabBox;
        grabber->addPast(victim);
    }

    /// A grabber with the point "吸点" 150 ahead of its middle and 100 up, in every frame of 待机.
    Ref<ZGameSprite> puller() {
        ActorClip clip = ActorClip::standard();
        // Upwards is negative, so a point 100 up has a y of -100.
        const Value point = Value::record({{"吸点", Value::record({{"x", 150}, {"y", -100}})}});
        for (int frame = 0; frame < 4; ++frame)
            clip.at("frameInfo", "待机", frame, Value::record({{"position", point}}));
        const auto grabber = addActor(clip, 300);
        grabber->gotoPlayLabel("待机");
        return grabber;
    }
};

TEST_F(GrabsTest, AGrabberHoldsUpToItsWeightLimit) {
    const auto grabber = addActor();
    const auto victim = addActor(ActorClip::standard().property("personCM", 150), 400);
    const double share = victim->bodyWeight() / grabber->bodyWeight();
    ASSERT_LT(share, 1);

    // The limit is inclusive: a share equal to the victim's part of the grabber's weight passes,
    // and one percent less fails.
    EXPECT_TRUE(grabber->pastEnable(victim, share));
    EXPECT_FALSE(grabber->pastEnable(victim, share * 0.99));
    // By default at most 0.8 of its own weight: an equal one is too heavy.
    EXPECT_FALSE(grabber->pastEnable(addActor()));
    // The zts property raises the limit to 1.2 of the grabber's weight, so an equal one can be
    // held.
    EXPECT_TRUE(addActor(ActorClip::standard().property("zts", 1.2))->pastEnable(addActor()));
    // Having no victim counts as allowed.
    EXPECT_TRUE(grabber->pastEnable(nullptr));
}

TEST_F(GrabsTest, AThrowHoldsTheVictimOnTheGrabBoxAsTheGrabberMovesAndReleasesIt) {
    const auto grabber = addActor(ActorClip::standard(), 300);
    const auto victim = addActor(ActorClip::standard(), 360);
    EXPECT_TRUE(grabber->getMember("pastArr").isNull()) << "scripts see no list while it holds nobody";
    grab(grabber, victim);
    EXPECT_EQ(victim->p_zgs(), grabber);
    EXPECT_EQ(grabber->pastNum(), 1);
    const Value holding = grabber->getMember("pastArr");
    ASSERT_EQ(holding.size(), 1);
    EXPECT_EQ(holding[0], Value(victim));

    // With 0 the victim is placed before the call returns; a call without an argument leaves the
    // placement to a timer.
    grabber->flushPastPosition(0);
    const Value held = grabber->getFormatAreaObj(kGrabBox);
    // The victim's middle goes to the middle of the box in both directions. Half the width is
    // rounded down, so a box 40 wide puts it 20 from the box's left edge.
    EXPECT_NEAR(victim->x(), held["x"].toNumber() + std::floor(held["w"].toNumber() / 2), 1);
    EXPECT_NEAR(victim->floorY() - victim->height() / 2, held["y"].toNumber() + held["h"].toNumber() / 2, 1);

    // Nobody asks for a placement here: moving the grabber is enough to bring the victim along
    // after a moment.
    grabber->moveToX(200);
    advance(50);
    EXPECT_NEAR(victim->x(), grabber->getFormatAreaObj(kGrabBox)["x"].toNumber() + 20, 1);

    // Releasing mirrors the setup: cancelPast clears the victim's side, then removePast empties
    // the grabber's list, and scripts see null again instead of an empty list.
    victim->cancelPast();
    EXPECT_FALSE(victim->p_zgs());
    EXPECT_TRUE(victim->pastObj.isAbsent());
    grabber->removePast(victim);
    EXPECT_EQ(grabber->pastNum(), 0);
    EXPECT_TRUE(grabber->getMember("pastArr").isNull());
}

TEST_F(GrabsTest, ManyMovesAskForOnePlacement) {
    const auto grabber = addActor();
    grab(grabber, addActor());
    // Work started by the grab finishes first, so that a placement already waiting is not part of
    // the count taken next.
    advance(50);
    const int before = ZSetTimeout::timeoutLen();
    for (int move = 0; move < 50; ++move) grabber->flushPastPosition();
    EXPECT_EQ(ZSetTimeout::timeoutLen(), before + 1);
}

TEST_F(GrabsTest, ARotationPointOfTheGrabbersFrameCarriesTheVictim) {
    ActorClip clip = ActorClip::standard();
    const auto grabber = addActor(
        clip.set("areaRotation", Value::record({{"0", Value::record({{"x", 50}, {"y", -80}, {"r", 0}})}})));
    grabber->gotoStop(0);
    const auto victim = addActor(ActorClip::standard(), 380);
    grab(grabber, victim);
    grabber->flushPastPosition(0);
    // The key "0" ties the point to frame 0. While that frame shows, the point replaces the grab
    // box, and the victim's feet, not its middle, are set on it.
    const Point point = grabber->localTo(victim->parent(), {50, -80});
    EXPECT_NEAR(victim->x(), point.x, 1);
    EXPECT_NEAR(victim->floorY(), point.y, 1);
    EXPECT_EQ(victim->rotation(), 0);
}

TEST_F(GrabsTest, APullDrawsTheVictimToThePointAndLetsItGo) {
    const auto grabber = puller();
    // A personCM of 120 makes the victim light enough for the default limit of 0.8.
    const auto victim = addActor(ActorClip::standard().property("personCM", 120), 600);
    ASSERT_TRUE(grabber->pastEnable(victim));

    Ref<ZGameSprite> finished;
    double arrivedAt = kNaN;
    const auto fin = [&](const Ref<ZGameSprite>& zg) {
        finished = zg;
        // The place is noted inside the callback because the victim is free from then on and may
        // move.
        arrivedAt = zg->x();
    };
    ASSERT_TRUE(grabber->pastMoveTo("吸点", 0.5, victim, fin));
    // Without "被吸中" it lies on the next-to-last frame of "击倒落地".
    EXPECT_EQ(victim->currPlayLabel(), "击倒落地");
    EXPECT_EQ(victim->p_zgs(), grabber);
    EXPECT_EQ(victim->gameDirection(), -1);
    // A victim that is already being pulled cannot be taken by a second grabber.
    EXPECT_FALSE(puller()->pastMoveTo("吸点", 0.5, victim));

    // The pull lasts half a second, so 600 ms covers it along with the callback.
    advance(600);
    EXPECT_EQ(finished, victim);
    EXPECT_FALSE(victim->p_zgs());
    EXPECT_NEAR(arrivedAt, grabber->localTo(world->mosterSp, {150, -100}).x, 2);
    EXPECT_TRUE(victim->isPastMoveLabel.empty());
}

TEST_F(GrabsTest, AGrabberThatIsDisposedLetsGoOfThoseThatItHoldsAndLeavesNoTimer) {
    // Counted before any actor exists, so the later comparison covers every timer that the three
    // actors and the pull have started.
    const int before = ZSetTimeout::timeoutLen();
    const auto grabber = puller();
    const auto thrown = addActor(ActorClip::standard(), 360);
    const auto pulled = addActor(ActorClip::standard().property("personCM", 120), 600);
    grab(grabber, thrown);
    ASSERT_TRUE(grabber->pastMoveTo("吸点", 0.5, pulled));
    // This leaves a placement waiting, so that disposal has a pending timer to cancel as well as a
    // running pull.
    grabber->flushPastPosition();

    grabber->dispose();
    EXPECT_FALSE(thrown->p_zgs());
    EXPECT_FALSE(pulled->p_zgs());
    // The pulled one no longer keeps its pose.
    EXPECT_TRUE(pulled->isPastMoveLabel.empty());
    EXPECT_EQ(pulled->currPlayLabel(), "击倒");
    EXPECT_EQ(ZSetTimeout::timeoutLen(), before);
    // A callback left behind by the disposed grabber would run during this second.
    advance(1000);
}

}  // namespace
}  // namespace quorin::test
