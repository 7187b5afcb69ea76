/*
 * Checks what a ZWorld holds during its life and what it lets go at the end. The teardown tests
 * fill a world with actors, a prop and objects that throw, then dispose it and look for leftovers,
 * also through weak references. The others cover stopping, music requests, sound waves, the
 * floor's colour wash, filters, cached motion copies, the stage tip and hit texts. Each starts
 * from a fresh world made by the fixture.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "WorldFixture.h"
#include "game/effect/HitTextEffect.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/BlurFilter.h"
#include "support/engine/Clips.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

/// Something that fails as it is let go.
class Brittle : public Quad {
public:
    // The base is disposed first, so the quad itself is gone by the time the error reaches the
    // caller.
    void dispose() override {
        Quad::dispose();
        throw std::runtime_error("brittle");
    }
};

// Counts its disposals, to show that it was reached despite a failure elsewhere and was not
// disposed twice.
class Bystander : public Object {
public:
    void dispose() override {
        ++disposals;
        Object::dispose();
    }
    int disposals = 0;
};

class LifecycleTest : public WorldTest {
public:
    LifecycleTest() { makeWorld(); }
};

// However a step of the teardown fails, the later ones run: nothing of the world outlives it.
TEST_F(LifecycleTest, TearsDownWholeWhateverFailsAndOnlyOnce) {
    const auto hero = watchman(300);
    const auto foe = watchman(600, 2, "2");
    const auto arrow = watchman(700);
    // Taken out of the sprites and off its parent first, so that it is as a prop that the teardown
    // has to find it.
    world->removeGameSprite(arrow);
    arrow->removeFromParent();
    world->addProp(arrow);
    // One failure sits in a field of the world and another in its dispose list, so two different
    // steps of the teardown throw.
    world->touchQuad = world->addNew<Brittle>();
    const auto early = make<Bystander>();
    world->addWorldDispose(make<Brittle>());
    world->addWorldDispose(early);
    // Added twice on purpose: its count must still end at 1.
    world->addWorldDispose(early);

    int disposals = 0;
    bool wasEmpty = false;
    world->addEventListener(ZWorld::EVENT_DISPOSE, Function([&](const Event&) {
                                ++disposals;
                                // Read inside the listener, because the event has to come after
                                // the world is emptied, not before.
                                wasEmpty = !ZWorld::instance && world->worldSprites.empty() && !world->zwc;
                            }));
    world->dispose();
    // The failures are reported under this prefix and do not leave dispose() as exceptions.
    EXPECT_TRUE(takeError("ZWorldDisposeErr:"));
    world->dispose();

    EXPECT_EQ(disposals, 1);
    EXPECT_TRUE(wasEmpty);
    EXPECT_EQ(early->disposals, 1);
    for (const auto& actor : {hero, foe, arrow}) EXPECT_TRUE(actor->isDisposed());
    EXPECT_TRUE(world->isDispose);
    EXPECT_FALSE(Util::addAroundSound);
    EXPECT_FALSE(world->parent());
}

// A disposed world that nobody holds is freed, whether or not it ever came on stage: each scene change
// leaves one behind.
TEST_F(LifecycleTest, IsFreedOnceDisposedAndLetGo) {
    auto offStage = make<ZWorld>(library("灰谷战场", "stage"));
    // Weak references do not keep the worlds alive, so a failed lock() shows that the last strong
    // one is gone.
    const Weak<ZWorld> seen(world);
    const Weak<ZWorld> unseen(offStage);
    advanceFrames(2);
    world->dispose();
    offStage->dispose();
    world = nullptr;
    offStage = nullptr;
    // Gives references that are dropped a frame late time to go before the check.
    advanceFrames(2);

    EXPECT_FALSE(seen.lock());
    EXPECT_FALSE(unseen.lock());
}

TEST_F(LifecycleTest, FreezesOnlyWhatIsThereWhenItStops) {
    const auto hero = watchman(300);
    world->stop();
    EXPECT_TRUE(world->isStop);
    EXPECT_TRUE(hero->isStopEffect);
    const auto late = watchman(600);
    EXPECT_FALSE(late->isStopEffect);
    world->play();
    EXPECT_FALSE(hero->isStopEffect);
}

TEST_F(LifecycleTest, NeverCutsAMusicThatARequestStillHolds) {
    std::vector<std::string> played;
    // Stands in for the music hook and notes each change; a call without a music name is noted as
    // "stage".
    Util::pluginObj.set("setStageMusic",
                        Function([&](const Value& music) { played.push_back(music.textOr("stage")); }));
    const auto a1 = watchman(200);
    const auto a2 = watchman(300);
    const auto b = watchman(400);
    world->addBGMusic("A", a1);
    world->addBGMusic("A", a2);
    world->addBGMusic("B", b);
    // A has two holders, so this changes nothing. Removing a2's request frees A and B starts;
    // removing B's brings back the stage music, and the repeated removal adds no second "stage".
    world->removeBGMusic("A", a1);
    world->removeBGMusic("A", a2);
    world->removeBGMusic("B", b);
    world->removeBGMusic("B", b);
    EXPECT_THAT(played, ElementsAre("A", "B", "stage"));

    world->addBGMusic("A", a1);
    world->addBGMusic("B", b);
    // a1 already holds A, and its new request takes that one's place: the music goes from A
    // straight to C, with no B between.
    world->addBGMusic("C", a1);
    EXPECT_THAT(played, ElementsAre("A", "B", "stage", "A", "C"))
        << "the oldest request is B's, which is C now";
}

TEST_F(LifecycleTest, EchoesOncePerHundredMillisecondsWithTheGameFrozen) {
    world->soundWave({400, 300}, 200);
    EXPECT_TRUE(Util::isPauseing());
    advance(50);
    // Only 50 after the first wave, so inside the hundred milliseconds.
    world->soundWave({400, 300}, 200);
    advance(200);
    EXPECT_FALSE(Util::isPauseing()) << "the first wave's close, on the wall clock";

    world->noShowSoundWave = true;
    // Lets the hundred milliseconds pass, so that the flag alone accounts for the missing pause.
    advance(200);
    world->soundWave({400, 300}, 200);
    EXPECT_FALSE(Util::isPauseing());
}

TEST_F(LifecycleTest, WashesTheFloorInColourUntilTheLastRequestRunsOut) {
    world->fanxiang(true);
    advance(500);
    // The second request recolours the same quad and starts its time again: asked for at 500, it
    // is still there at 1400 and gone by 1600.
    world->fanxiang(true, 0x0000FF);
    const auto overlay = world->floorSp->getChildAt(world->floorSp->numChildren() - 1).as<Quad>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->color(), 0x0000FF);
    EXPECT_EQ(world->floorSp->numChildren(), 1);
    advance(900);
    EXPECT_TRUE(overlay->parent());
    advance(200);
    EXPECT_FALSE(overlay->parent());

    world->fanxiang(true, 0xFF0000, 0.5, kNaN);
    advance(5000);
    // The same quad is put back on the floor, not a new one.
    EXPECT_TRUE(overlay->parent()) << "without a time it stays";
}

TEST_F(LifecycleTest, KeepsFiltersMotionCopiesAndNamesWhileItLives) {
    const auto first = make<BlurFilter>();
    const auto second = make<BlurFilter>();
    world->addFilter(first);
    world->addFilter(second);
    // The world's filter stays as long as one of the added filters is left.
    world->removeFilter(first);
    EXPECT_TRUE(world->filter());
    world->removeFilter(second);
    EXPECT_FALSE(world->filter());

    const auto sign = make<Quad>(4, 4);
    sign->name = "牌";
    world->addDisplayName(sign);
    EXPECT_EQ(world->getDisplayByName("牌"), sign);
    EXPECT_FALSE(world->getDisplayByName("无"));

    const Value motion = Value::record({{"x", 10}});
    const Value scaled = Value::record({{"x", 5}});
    world->setPOScale(motion, 0.5, scaled);
    EXPECT_TRUE(world->getPOScale(motion, 0.5).same(scaled));
    // An equal record made anew finds nothing: copies are kept for the very record they were made
    // from.
    EXPECT_TRUE(world->getPOScale(Value::record({{"x", 10}}), 0.5).isNull()) << "by identity";
    world->dispose();
    EXPECT_TRUE(world->getPOScale(motion, 0.5).isNull());
}

TEST_F(LifecycleTest, PlaysTheStageTipOnceOverTheCamera) {
    world->showStageTip();
    EXPECT_EQ(world->numChildren(), 1) << "the fight stage has no tip";

    // Swaps in a library that has a StageTip clip of three frames, short enough to end within the
    // 500 below.
    world->libObj =
        ClipLibrary("tipped").picture("a").clip("StageTip", ClipRecord(3).layer({keyframe("a", 3)}));
    world->showStageTip();
    ASSERT_EQ(world->numChildren(), 2);
    // Index 1 lies above the world's first child, so the tip is drawn over it.
    const auto tip = world->getChildAt(1).as<ZClip>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->x(), 640);
    EXPECT_EQ(tip->y(), 360);
    advance(500);
    EXPECT_TRUE(tip->isDisposed());
}

TEST_F(LifecycleTest, ShowsNoTextsWhereTheyAreSuppressed) {
    world->isNotShowHitTip = true;
    world->showEffectText("消灭", 600, 400);
    // Two frames pass so that a text added late would show up too.
    advanceFrames(2);
    EXPECT_EQ(world->he->numEntries(), 0);
}

}  // namespace
}  // namespace quorin::test
