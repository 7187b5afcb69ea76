/*
 * Checks the shadows that light records in scenery clips give to actors. A test places watchmen,
 * calls lamp() to put a clip with its records on the floor and have the world read them, then
 * refresh() to bring the shadows up to date. The world keeps each record by its id, and the record
 * keeps one shadow image for each actor under the actor's shadowKey. Records with "ps" blend the
 * scene light instead, and those with "ums" move the actor's own shadow; neither gives an extra
 * image.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "WorldFixture.h"
#include "game/camera/CameraLogic.h"
#include "game/light/ShadowLogic.h"
#include "game/light/StageLight.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

constexpr double kPi = std::numbers::pi;
// A skew of 180 degrees points straight down, so 80 degrees away from down leaves 100, here in
// radians.
constexpr double kLeastLean = 100 * kPi / 180;

class LightShadowsTest : public WorldTest {
public:
    LightShadowsTest() {
        // The world takes its two shadow pictures from the shared effects.
        library("effect", "other");
        makeWorld();
    }

    /// A scenery clip in the floor layer whose first frame carries the light objects.
    Ref<ZClip> lamp(std::initializer_list<Value> objects) {
        const auto clip = make<ZClip>(library("lantern", "other"), "root");
        const auto frames = Value::record();
        // Key 0 is the first frame, whose objects the world reads for this clip.
        frames.put(0, Value::list(objects));
        // The record is shared: every lantern of this test carries the lights.
        clip->mcObj().set("lightShadow", frames);
        world->floorSp->addChild(clip);
        // Comes last, once the records are set and the clip is on the floor.
        world->checkLightShadow(clip);
        return clip;
    }

    /// The extra shadow that a light gives an actor, or null.
    static Ref<Image> shadowOf(const Value& record, const Ref<BasicPerson>& actor) {
        // Each opt() passes a missing step on, so an actor without a shadow gives null and not an
        // error.
        return record.opt("sd").opt(ShadowLogic::shadowKey(*actor)).opt("si").as<Image>();
    }

    // Time passes first so that the lights take up new records and actors; the flush then places
    // the shadows.
    void refresh() {
        advance(20);
        world->flushShadowPosition();
    }
};

TEST_F(LightShadowsTest, AnActorInRangeCastsALeaningShadowThatFadesToTheRim) {
    const auto under = watchman(600);
    under->name = "under";
    const auto aside = watchman(1400);
    aside->name = "aside";
    const auto far = watchman(3600);
    far->name = "far";
    // With a reach of 1000, "under" is 0 away across, "aside" 800 and "far" 3000, so the last gets
    // no shadow.
    lamp({Value::record({{"id", "灯"}, {"x", 600}, {"y", 300}, {"lr", 1000}})});
    refresh();
    const Value record = world->getLightShadowById("灯");
    ASSERT_TRUE(record.isRecord());

    const auto below = shadowOf(record, under);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->parent(), world->shadowSp);
    // The angle may come out as plus or minus pi, which are the same direction.
    EXPECT_NEAR(std::abs(below->skewX()), kPi, 1e-9) << "straight down under the light";
    // q is the share of the reach used up: feet 300 below the light give 0.3 and an alpha of 0.7 *
    // 0.6 = 0.42.
    const double q = std::hypot(0, under->superY() - 300) / 1000;
    EXPECT_NEAR(below->alpha(), (1 - q) * 0.6, 1e-9);
    EXPECT_EQ(under->shadowImg->alpha(), 0) << "the blob gives way to the light's shadow";
    EXPECT_EQ(under->shadowImg->texture(), world->shadowT2);

    const auto leaning = shadowOf(record, aside);
    ASSERT_TRUE(leaning);
    // Away from the light, to the right, reading only the light's x.
    EXPECT_NEAR(leaning->skewX(), -std::atan2(600 - 1400, -aside->superY()), 1e-9);
    EXPECT_FALSE(shadowOf(record, far)) << "out of range";
    savePng(screenshot(), "light-shadows");

    // Hiding takes the shadow away at once, with no refresh, while showing the actor again needs
    // one.
    under->setVisible(false);
    EXPECT_FALSE(shadowOf(record, under)) << "hidden, it leaves the light";
    EXPECT_FALSE(below->parent());
    EXPECT_TRUE(shadowOf(record, aside));
    under->setVisible(true);
    refresh();
    const auto again = shadowOf(record, under);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->visible());
    EXPECT_EQ(again->parent(), world->shadowSp);
}

TEST_F(LightShadowsTest, ActorsOfOneNameCastShadowsOfTheirOwn) {
    const auto left = watchman(500);
    const auto right = watchman(700);
    // One name for both, so a key made of the name alone would give them a single shadow.
    left->name = right->name = "守卫";
    lamp({Value::record({{"id", "灯"}, {"x", 600}, {"y", 300}, {"lr", 1000}})});
    refresh();
    const Value record = world->getLightShadowById("灯");
    const auto leftShadow = shadowOf(record, left);
    const auto rightShadow = shadowOf(record, right);
    ASSERT_TRUE(leftShadow && rightShadow);
    EXPECT_NE(leftShadow, rightShadow);
    EXPECT_EQ(leftShadow->x(), 500);
    EXPECT_EQ(rightShadow->x(), 700);

    left->dispose();
    EXPECT_FALSE(leftShadow->parent()) << "its shadow goes with it";
    EXPECT_EQ(rightShadow->parent(), world->shadowSp);
}

TEST_F(LightShadowsTest, AFarLightLeansTheShadowAtMostEightyDegreesFromDown) {
    const auto person = watchman(600);
    // The light is 5000 to the left and still in reach. For a superY of 600 the plain formula
    // gives about 97 degrees, which is held at 100.
    lamp({Value::record({{"id", "远灯"}, {"x", -4400}, {"y", 300}, {"lr", 6000}})});
    refresh();
    const auto image = shadowOf(world->getLightShadowById("远灯"), person);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->skewX(), kLeastLean, 1e-9);
}

TEST_F(LightShadowsTest, AReversedShadowStandsAboveTheFeetAndFollowsTheJump) {
    const auto left = watchman(300);
    left->name = "left";
    const auto right = watchman(900);
    right->name = "right";
    // "lp" turns the shadow over. The light stands midway, 300 from each actor, so the two skews
    // must mirror each other.
    lamp({Value::record(
        {{"id", "墙灯"}, {"x", 600}, {"y", 200}, {"lr", 1200}, {"lp", true}, {"strength", 0.8}})});
    refresh();
    const Value record = world->getLightShadowById("墙灯");
    const auto leftShadow = shadowOf(record, left);
    const auto rightShadow = shadowOf(record, right);
    ASSERT_TRUE(leftShadow && rightShadow);
    EXPECT_LT(leftShadow->scaleY(), 0) << "turned over, above the feet";
    // Turned over, the skew of the light's own side leans each away from it.
    EXPECT_NEAR(leftShadow->skewX(), std::atan2(600 - 300, -left->superY()), 1e-9);
    EXPECT_NEAR(rightShadow->skewX(), -leftShadow->skewX(), 1e-9);
    savePng(screenshot(), "light-shadows-reversed");

    left->setJumpY(-50);
    left->flushShadowPosition();
    // A reversed shadow rises with the jump: 50 up for the actor is 50 up for it.
    EXPECT_EQ(leftShadow->y(), left->y() - 50);
}

TEST_F(LightShadowsTest, ABlendingRecordGivesTheSceneLightItsValuesByTheCameraAndCastsNothing) {
    world->setLightType(0);
    const auto person = watchman(600);
    // Read before the lamp is added, as the blend starts from the scene light's own alpha.
    const double before = world->slight->lightAlpha();
    lamp({Value::record({{"id", "天光"},
                         {"x", 640},
                         {"y", 360},
                         {"lr", 2000},
                         {"la", 0.9},
                         {"ps", true},
                         {"l_col", 0xFF0000}})});
    refresh();
    ASSERT_TRUE(world->cl);
    const Value record = world->getLightShadowById("天光");
    const Point camera = world->cl->cameraPoint();
    // Nearness of the camera to the record: 500 away in a reach of 2000 gives 0.75, so the alpha
    // goes three quarters of the way to 0.9.
    const double k =
        1 - std::hypot(camera.x - record["x"].toNumber(), camera.y - record["y"].toNumber()) / 2000;
    EXPECT_NEAR(world->slight->lightAlpha(), before + (0.9 - before) * k, 1e-9);
    // Made unsigned before the shift; the tolerance of 1 below leaves room for rounding in the
    // blend.
    const auto red = (static_cast<uint32_t>(world->slight->lightColor()) >> 16) & 0xFF;
    EXPECT_NEAR(red, 255, 1);
    EXPECT_FALSE(record.opt("sd").isPresent()) << "a blending record casts no shadows";
    EXPECT_EQ(person->shadowImg->alpha(), 1);
}

TEST_F(LightShadowsTest, TheNearerOfTwoMovingLightsMovesTheActorsOwnShadow) {
    const auto person = watchman(600);
    // The lights are 100 and 600 to the actor's right. The nearer gives -atan2(100, -superY), a
    // negative skew.
    lamp({Value::record({{"id", "近"}, {"x", 700}, {"y", 300}, {"lr", 1000}, {"ums", true}}),
          Value::record({{"id", "远"}, {"x", 1200}, {"y", 300}, {"lr", 1000}, {"ums", true}})});
    refresh();
    EXPECT_GT(person->shadowImg->alpha(), 0) << "its own shadow moves";
    EXPECT_FALSE(shadowOf(world->getLightShadowById("近"), person));
    EXPECT_LT(person->shadowImg->skewX(), 0) << "leans away from the nearer light, to its right";
}

TEST_F(LightShadowsTest, AFlickeringLightRunsOnTheClockOnlyWhileTheActorShows) {
    const auto person = watchman(600);
    lamp({Value::record(
        {{"id", "火"}, {"x", 600}, {"y", 300}, {"lr", 1000}, {"ssrmax", 0.2}, {"ssmins", 4}})});
    refresh();
    ASSERT_TRUE(person->sl);
    EXPECT_TRUE(person->sl->isOnClock());
    const auto image = shadowOf(world->getLightShadowById("火"), person);
    const double first = image->scaleY();
    // The actor does not move, so a new length can come only from the light's own clock.
    advance(100);
    EXPECT_NE(image->scaleY(), first) << "the shadow's length breathes";
    person->setVisible(false);
    EXPECT_FALSE(person->sl->isOnClock());
}

TEST_F(LightShadowsTest, LeavingTheStageDropsTheRecordsAndTheirShadows) {
    const auto person = watchman(600);
    const auto clip = lamp({Value::record({{"id", "灯"}, {"x", 600}, {"y", 300}, {"lr", 1000}})});
    refresh();
    const auto image = shadowOf(world->getLightShadowById("灯"), person);
    ASSERT_TRUE(image);
    // The record and the extra shadow go at once, but the actor's own shadow is restored only by
    // its next flush.
    clip->removeFromParent();
    EXPECT_TRUE(world->getLightShadowById("灯").isAbsent());
    EXPECT_FALSE(image->parent());
    person->flushShadowPosition();  // as its next move does
    EXPECT_EQ(person->shadowImg->texture(), world->shadowT) << "back to the plain blob";
    EXPECT_EQ(person->shadowImg->alpha(), 1);
}

}  // namespace
}  // namespace quorin::test
