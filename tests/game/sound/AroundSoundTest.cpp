/*
 * Checks sounds tied to points in the world: how loud each is from where the listener stands, and
 * when it starts, repeats and leaves the list. The fixture builds a floor, a clip that owns a tone
 * of four seconds, and a camera whose followed sprite is the listener. Tests add points, move the
 * listener, run a pass of the logic and let time go by. A point's channel is looked up again after
 * a pass, since going out of range drops it.
 */
#include <gmock/gmock.h>

#include "game/camera/MutilePersonCamera.h"
#include "game/sound/AroundSoundPlayLogic.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "movie/sound/PlaySound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/codec/MediaWriter.h"
#include "support/Pixels.h"
#include "support/Tones.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Preferences.h"

namespace quorin::test {
namespace {

using testing::IsEmpty;

/// A clip at the floor's origin, at twice its size, whose points are heard fully to 100 and not from 300 on.
class AroundSoundTest : public EngineTest {
protected:
    AroundSoundTest() {
        const Value sounds =
            Value::record({{"river", make<Bytes>(MediaWriter::encodeMp3(tone(4000, 1, 1)))}});
        const Value library =
            ClipLibrary("valley").clip("root", ClipRecord().layer({keyframe("")})).set("sObj", sounds);
        const auto world = root->addNew<ZWorld>();
        world->floorSp = world->addNew<FloorSprite>();
        clip = world->floorSp->addNew<ZClip>(provideLibrary("valley", "stage", library));
        clip->setScale(2);
        camera->followDisplay = world->floorSp->addNew<Sprite>();
        logic = make<AroundSoundPlayLogic>(world, camera);
    }

    // Positions and radii are in the clip's units, which its scale doubles: r1 = 50 and r2 = 150
    // reach 100 and 300 on the floor. Fields in `more` replace the defaults.
    Ref<AroundSound> addPoint(Fields more) {
        const Value point = Value::record({{"name", "river"}, {"x", 0}, {"y", 0}, {"r1", 50}, {"r2", 150}});
        for (const auto& [key, value] : more) point.set(key, value);
        return list->entries.emplace_back(make<AroundSound>(point, clip));
    }

    void listenAt(double x, bool isPartial = false) {
        camera->followDisplay->setX(x);
        logic->play(list, isPartial);
    }

    const Ref<MutilePersonCamera> camera = make<MutilePersonCamera>();
    const Ref<AroundSoundList> list = make<AroundSoundList>();
    Ref<ZClip> clip;
    Ref<AroundSoundPlayLogic> logic;
};

TEST_F(AroundSoundTest, LevelsFallOffPanAndDuckTheMusic) {
    const auto point = addPoint({{"num", 0}, {"scaleBg", true}});
    // At 150 the level is (300 - 150) / (300 - 100) = 0.75. The point lies to the listener's
    // right, so the left side gets half of that, 0.375; the next pass mirrors it.
    listenAt(-150);
    EXPECT_EQ(point->channel->soundTransform(), (SoundTransform{1, 0.375, 0.75, 0.375, 0.75}));
    listenAt(150);
    EXPECT_EQ(point->channel->soundTransform(), (SoundTransform{1, 0.75, 0.375, 0.75, 0.375}));
    EXPECT_EQ(PlaySound::groupVolumeScale("bg"), 0.25);

    point->o.set("iap", "0");
    listenAt(200, true);
    EXPECT_EQ(point->channel->soundTransform().volume, 1) << "a partial pass skips what is not marked";
    point->isModify = true;
    // Now marked, the point is taken by the partial pass. With iap off both sides are equal, at
    // (300 - 200) / 200 = 0.5.
    listenAt(200, true);
    EXPECT_EQ(point->channel->soundTransform(), (SoundTransform{0.5, 0.5, 0.5, 0.5, 0.5}));

    // Switching sound off silences the channel but keeps it; only leaving the range, at exactly
    // 300, drops it and gives the music its full volume back.
    Util::setIsPlaySound(false);
    listenAt(50);
    EXPECT_EQ(point->channel->soundTransform().volume, 0);
    Util::setIsPlaySound(true);
    listenAt(50);
    listenAt(300);
    EXPECT_FALSE(point->channel);
    EXPECT_EQ(PlaySound::groupVolumeScale("bg"), 1);

    // When the camera follows the clip itself, distance does not count: a point at 5000 is heard
    // at its own volume.
    camera->followDisplay = clip;
    point->o.set("volume", 0.25);
    point->x = 5000;
    logic->play(list);
    EXPECT_EQ(point->channel->soundTransform().volume, 0.25);

    clip->removeFromParent();
    logic->play(list);
    EXPECT_THAT(list->entries, IsEmpty());
    EXPECT_THAT(PlaySound::PlayingV(), IsEmpty());
}

TEST_F(AroundSoundTest, APointComesBackWhereItWouldHaveBeen) {
    const auto once = addPoint({});
    listenAt(0);
    advance(1000);
    listenAt(999);
    advance(2000);
    listenAt(0);
    // The tone runs on unheard: 1000 + 2000 ms puts it at 3000. Another 1500 ms passes its end at
    // 4000, so the single play is used up and the entry goes.
    EXPECT_NEAR(once->channel->position(), 3000, 1);
    listenAt(999);
    advance(1500);
    listenAt(0);
    EXPECT_THAT(list->entries, IsEmpty());

    const auto endless = addPoint({{"num", 0}});
    listenAt(999);
    advance(9000);
    listenAt(0);
    // 9000 ms are two whole tones of 4000 and 1000 more.
    EXPECT_NEAR(endless->channel->position(), 1000, 1);

    listenAt(999);
    // With -1 the repeats stay on one channel, so the same object is still playing after two
    // turns.
    endless->o.set("loopIntervalTime", -1);
    listenAt(0);
    const auto seamless = endless->channel;
    advance(9000);
    EXPECT_EQ(endless->channel, seamless);
    EXPECT_NEAR(seamless->position(), 1000, 1);
}

TEST_F(AroundSoundTest, PlaysAreSpacedWhateverPassesAndPausesComeBetween) {
    const auto point = addPoint({{"num", 2}, {"loopIntervalTime", 2000}, {"iap", false}});
    listenAt(0);
    PlaySound::pauseAll();
    advance(500);
    PlaySound::startAll();
    advance(5000);
    // Counting the pause of 500 ms, the first tone ends at 4500 and the second is due at 6500. It
    // is 5500 now, hence silence; this pass still sets the level of 0.5 at which the second play
    // starts.
    listenAt(200);
    EXPECT_THAT(PlaySound::PlayingV(), IsEmpty());

    advance(1100);
    ASSERT_EQ(PlaySound::PlayingV().size(), 1u);
    EXPECT_EQ(point->channel->soundTransform().volume, 0.5);
    advance(4000);
    EXPECT_THAT(list->entries, IsEmpty());

    addPoint({{"num", 0}, {"loopIntervalTime", 2000}});
    listenAt(0);
    advance(4500);
    // The first tone ended at 4000 and the next is due at 6000. Disposing in the gap must cancel
    // it, so nothing plays at 6500.
    logic->dispose();
    advance(2000);
    EXPECT_THAT(PlaySound::PlayingV(), IsEmpty());
}

TEST_F(AroundSoundTest, TwoPointsOfOneSoundNeverShareAChannel) {
    AroundSoundPlayLogic::isShowDebug = true;
    const auto left = addPoint({{"num", 0}, {"x", 50}, {"y", 40}});
    const auto right = addPoint({{"num", 0}, {"x", 150}, {"y", 60}, {"scaleBg", true}});
    listenAt(200);
    advance(100);
    listenAt(200);
    EXPECT_GT(countPixels(screenshot(), 0xFFFF0000), 500);

    // The left point, at 100 on the floor, is now 350 away and stops. The right one, at (300,
    // 120), is about 192 away and must play on, although both use the same sound.
    listenAt(450);
    EXPECT_FALSE(left->channel);
    EXPECT_TRUE(right->channel->isPlaying());
}

}  // namespace
}  // namespace quorin::test
