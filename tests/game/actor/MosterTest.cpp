/*
 * Gives a monster orders, such as a goal point, a key or an attack, and checks which label it
 * plays and whether it keeps a goal in gp. The fixture's monster starts at x 300 on its idle label
 * 待机, and its clip's walk label 移动 carries the motion that brings it to a goal. A goal far enough
 * away is leapt to instead when the clip has 大跳. The tests give an order, move the clock on in
 * milliseconds and read the state again; the last one does this with a monster from the sample
 * content.
 */
#include <gmock/gmock.h>

#include "game/actor/ZMoster.h"
#include "game/combat/ZMoveLogic.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

class MosterTest : public ActorTest {
public:
    /// A monster 60 wide whose walk moves 10 a frame.
    Ref<ZMoster> monster(ActorClip clip = walker()) {
        const auto zm = make<ZMoster>(Value(actorLibrary(clip, "moster")));
        place(zm, 300);
        zm->gotoPlayLabel("待机");
        return zm;
    }

    static ActorClip walker() {
        ActorClip clip;
        clip.label("待机").label("移动", 4).label("攻击").motion("移动", 10);
        return clip;
    }
};

TEST_F(MosterTest, AFarGoalIsJumpedToWhenTheClipCanJump) {
    const double width = ActorClip::kWidth;
    // The limit is three widths, 180 for a body 60 wide, so goals 174 and 186 away fall on either
    // side of it. A leap leaves gp empty, while a clip without 大跳 walks the far distance too.
    const auto near = monster();
    EXPECT_EQ(near->checkMaxDist, 3 * width);
    near->gotoPoint({300 + 2.9 * width, 600});
    EXPECT_EQ(near->currPlayLabel(), "移动");
    EXPECT_TRUE(near->gp.has_value());

    const auto jumper = monster(walker().label("大跳", 4));
    jumper->gotoPoint({300 + 3.1 * width, 600});
    EXPECT_EQ(jumper->currPlayLabel(), "大跳");
    EXPECT_FALSE(jumper->gp.has_value());
    EXPECT_TRUE(jumper->isInitJump);

    const auto walkerOnly = monster();
    walkerOnly->gotoPoint({300 + 3.1 * width, 600});
    EXPECT_EQ(walkerOnly->currPlayLabel(), "移动");
}

TEST_F(MosterTest, WalksToItsGoalAndStandsThere) {
    const auto zm = monster();
    zm->gotoPoint({335, 600});
    const double started = zm->gotoPlayTime;
    advance(5);
    // Asking again for the goal it is already walking to must not restart the walk, so the play
    // time noted above has to stay.
    zm->gotoPoint({335, 600});
    EXPECT_EQ(zm->gotoPlayTime, started);

    ASSERT_TRUE(advanceUntil([&] { return zm->currPlayLabel() == "待机"; }, 3000));
    // The goal is 35 away and a walk frame moves 10, so an exact 335 shows that the walk ends on
    // the goal and not on the step that passes it.
    EXPECT_EQ(zm->x(), 335);
    EXPECT_FALSE(zm->gp.has_value());
}

TEST_F(MosterTest, AWalkAskedForInFlightWaitsForTheNextIdleLabel) {
    const auto zm = monster();
    // With no friction the slide does not run out by itself, so the monster is still in motion
    // when the goal is given.
    zm->zml->setMovie(5, 0, 0, 0);
    ASSERT_TRUE(zm->zml->isMoveing);
    zm->gotoPoint({450, 600});
    EXPECT_FALSE(zm->gp.has_value());

    // Asking for idle ends in the walk: the call returns absent, the slide is stopped, the
    // held-back goal goes into gp and 移动 plays.
    EXPECT_TRUE(zm->gotoPlayLabel("待机").isAbsent());
    EXPECT_FALSE(zm->zml->isMoveing);
    EXPECT_EQ(zm->gp->x, 450);
    EXPECT_EQ(zm->currPlayLabel(), "移动");
}

TEST_F(MosterTest, OneLabelCanStandForIdleAndWalk) {
    ActorClip clip;
    clip.label("待机和移动");
    const auto zm = monster(clip);
    EXPECT_EQ(zm->currPlayLabel(), "待机和移动");
    zm->key_right(true);
    // mosterCurrLabel keeps the label that was asked for, while currPlayLabel names the one in the
    // clip that serves for both.
    EXPECT_EQ(zm->mosterCurrLabel, "移动");
    EXPECT_EQ(zm->currPlayLabel(), "待机和移动");
}

TEST_F(MosterTest, KeyANotesTheTimeAndPlaysNothing) {
    const auto zm = monster();
    zm->key_a(true);
    EXPECT_GT(zm->attackTime, 0);
    EXPECT_EQ(zm->currPlayLabel(), "待机");
    zm->key_a(false);
    EXPECT_EQ(zm->keyA, 0);
}

TEST_F(MosterTest, ADisposedMonsterIgnoresItsDeferredWalk) {
    const auto zm = monster();
    zm->gotoPoint({500, 600}, true, 200);
    zm->attackMoster({}, 200);
    // Both orders above carry a delay of 200 ms, so the 400 ms after the disposal run past the
    // moment they were due.
    zm->dispose();
    advance(400);
    EXPECT_FALSE(zm->gp.has_value());
    EXPECT_FALSE(zm->delayObj.has_value());
}

TEST_F(MosterTest, TheSampleMonsterWandersLeapsAndSplits) {
    useSampleContent();
    Value library;
    ZAssetManager::load("泥怪", "person", Function([&](const Value& lib) { library = lib; }));
    // The library comes through the callback, so nothing can be built from it before this wait
    // ends.
    ASSERT_TRUE(advanceUntil([&] { return library.isPresent(); }));

    const auto zm = Util::newPerson(library).as<ZMoster>();
    ASSERT_TRUE(zm);
    place(zm, 300);
    zm->gotoPlayLabel("待机");
    zm->gotoPoint({360, 600});
    ASSERT_TRUE(advanceUntil([&] { return zm->currPlayLabel() == "待机"; }, 5000));
    EXPECT_EQ(zm->x(), 360);

    zm->gotoPoint({360 + 4 * zm->width(), 600});
    EXPECT_EQ(zm->currPlayLabel(), "大跳");
    ASSERT_TRUE(advanceUntil([&] { return zm->currPlayLabel() != "大跳"; }, 5000));
    EXPECT_NEAR(zm->x(), 360 + 4 * zm->width(), 20);

    std::vector<Ref<ZMoster>> copies;
    zm->addEventListener(ZMoster::EVENT_COPY,
                         Function([&](const Event&, const Ref<ZMoster>& copy) { copies.push_back(copy); }));
    zm->key_b(true);
    EXPECT_EQ(zm->currPlayLabel(), "分裂");
    ASSERT_TRUE(advanceUntil([&] { return zm->currPlayLabel() == "待机"; }, 5000));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->parent(), zm->parent());
    EXPECT_EQ(copies[0]->y(), zm->y());
}

}  // namespace
}  // namespace quorin::test
