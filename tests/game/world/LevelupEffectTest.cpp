/*
 * Checks the level-up show from request to end, in a fight, in a town, during a pause and across a
 * change of world. The constructor makes a world with a player and a followed companion, then
 * waits until the effect has its library, since a show needs its clips. Each test picks the place
 * through Util::uiType, requests a show and watches for the clip in the world's top layer. While a
 * fight is frozen the effect keeps the camera's follow list in followCameraArr and lets go of it
 * at the end.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/effect/LevelupEffectLogic.h"
#include "game/role/RoleInfo.h"
#include "movie/clip/ZClip.h"
#include "support/Pixels.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

class LevelupEffectTest : public WorldTest {
public:
    LevelupEffectTest() {
        makeWorld();
        hero = watchman(600);
        hero->name = "user";
        companion = watchman(900);
        world->addFollowCameraDisplay(companion, 0.2, 2, true);
        RoleInfo::getInstance()->setUser(hero);
        effect = LevelupEffectLogic::getInstance();
        effect->start();
        EXPECT_TRUE(advanceUntil([&] { return effect->libObj.isPresent(); }));
    }

    /// The level-up clip while it plays, or null.
    Ref<ZClip> levelUpClip() const {
        // A clip already disposed does not count, even if it is still a child, so null means that
        // no show is running.
        for (const auto& child : world->getTopSp()->children()) {
            if (const auto clip = child.as<ZClip>(); clip && clip->mcName() == "升级" && !clip->isDispose()) {
                return clip;
            }
        }
        return nullptr;
    }

    Ref<BasicPerson> hero;
    Ref<BasicPerson> companion;
    Ref<LevelupEffectLogic> effect;
};

TEST_F(LevelupEffectTest, AFightHoldsUntilTheClipHasEndedAndTheCameraComesBack) {
    Util::uiType = "4";
    effect->showLevelup();
    effect->showLevelup();
    advance(40);
    // Held here so that its disposal can still be checked after it has left the top layer.
    const auto clip = levelUpClip();
    ASSERT_TRUE(clip) << "one show for both";
    EXPECT_TRUE(Util::realIsPauseing()) << "the fight is frozen";
    EXPECT_FALSE(Util::isPauseing()) << "but not counted as paused";
    EXPECT_TRUE(effect->followCameraArr.isPresent());
    advance(300);
    savePng(screenshot(), "levelup");

    ASSERT_TRUE(advanceUntil([&] { return !levelUpClip(); }, 5000)) << "it plays to its end";
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_TRUE(clip->isDispose());
    EXPECT_TRUE(effect->followCameraArr.isAbsent());
    EXPECT_TRUE(hero->isCameraFollow);
}

TEST_F(LevelupEffectTest, ATownShowsTheClipsWithoutFreezing) {
    Util::uiType = "1";
    effect->showLevelup();
    advance(40);
    EXPECT_TRUE(levelUpClip());
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_TRUE(advanceUntil([&] { return !levelUpClip(); }, 5000));
}

TEST_F(LevelupEffectTest, ARequestDuringAPauseWaitsForTheResume) {
    Util::uiType = "4";
    Util::pauseAll(true);
    effect->showLevelup();
    advance(100);
    EXPECT_FALSE(levelUpClip());
    // The request made during the pause is kept, not dropped: the resume alone brings the clip.
    Util::pauseAll(false);
    advance(40);
    EXPECT_TRUE(levelUpClip());
}

TEST_F(LevelupEffectTest, ASceneChangeDuringTheShowDropsTheHeldFollowList) {
    Util::uiType = "4";
    effect->showLevelup();
    advance(40);
    ASSERT_TRUE(effect->followCameraArr.isPresent());
    // The world goes while the effect still holds its follow list.
    world->dispose();
    Util::pauseAll(false);
    EXPECT_TRUE(effect->followCameraArr.isAbsent()) << "the old world's actors are not given back";

    makeWorld();
    const auto next = watchman(500);
    // The old player belonged to the disposed world, so the new one has to be set before the next
    // show.
    RoleInfo::getInstance()->setUser(next);
    effect->showLevelup();
    advance(40);
    EXPECT_TRUE(levelUpClip());
    EXPECT_TRUE(advanceUntil([&] { return !levelUpClip(); }, 5000));
    EXPECT_FALSE(Util::realIsPauseing());
}

TEST_F(LevelupEffectTest, WithoutAPlayerNothingIsShownOrFrozen) {
    Util::uiType = "4";
    // A fight's freeze ends with the clip, so with no clip to play there must be no freeze either.
    RoleInfo::getInstance()->setUser(nullptr);
    effect->showLevelup();
    advance(40);
    EXPECT_FALSE(levelUpClip());
    EXPECT_FALSE(Util::realIsPauseing());
}

}  // namespace
}  // namespace quorin::test
