/*
 * Checks whole sample scenes, where lamps, lights and dust come from the scene's own clips and not
 * from records written in the test. The parameterized test loads one scene for each kind of light
 * and compares screenshots with and without the lamps' lights. The last test takes the lamp scene,
 * works out for each pair of lamp and watchman whether the lamp reaches, and checks the shadow to
 * match. The shared effects library is loaded before the world, which takes its shadow pictures
 * from it.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "WorldFixture.h"
#include "game/light/ShadowLogic.h"
#include "game/light/StageLight.h"
#include "game/light/StageLight2.h"
#include "game/light/StageLight3.h"
#include "game/world/Dust.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

// A scene's library name and the stage type that its own properties must state; the type also
// picks the checks that run.
struct Showcase {
    std::string_view scene;
    int type;
};

class LightShowcaseTest : public WorldTest, public testing::WithParamInterface<Showcase> {};

// Sums red, green and blue from 0 to 765 and ignores alpha.
int brightness(const Ref<Picture>& picture, Point at) {
    const uint32_t argb = picture->pixel(toInt(at.x), toInt(at.y));
    return int((argb >> 16) & 0xFF) + int((argb >> 8) & 0xFF) + int(argb & 0xFF);
}

/// The scene's lamp posts, the clips that carry lights for shadows, wherever they stand.
void findLamps(const Ref<DisplayObject>& d, std::vector<Ref<ZClip>>& lamps) {
    const auto clip = d.as<ZClip>();
    // A lamp is still searched for children afterwards, so lamps inside lamps are found too.
    if (clip && clip->mcObj().opt("lightShadow").isPresent()) lamps.push_back(clip);
    if (const auto container = d.as<Sprite>()) {
        for (const auto& child : container->children()) findLamps(child, lamps);
    }
}

/// Each lamp's glow lights the wall just above the lamp's head.
void expectGlowsOnTheLamps(const Ref<ZWorld>& world) {
    std::vector<Ref<ZClip>> lamps;
    findLamps(world, lamps);
    ASSERT_EQ(lamps.size(), 2u);
    ASSERT_EQ(world->lightV.size(), 2u) << "one light for each lamp";
    // Has to be taken before the loop below removes the lights.
    const auto lit = screenshot();
    // Loops over a copy, since taking a light off its parent may change lightV itself.
    for (const Value& record : std::vector(world->lightV))
        record["d"].as<DisplayObject>()->removeFromParent();
    world->removeLightByName("擦除光_灯柱");
    // Redraws the light, so the second picture does not show the glows just removed.
    world->currFlushLight();
    const auto unlit = screenshot();
    for (const auto& lamp : lamps) {
        // 300 above the clip's origin, turned into stage coordinates to match the screenshot's
        // pixels.
        const Point head = lamp->localToGlobal({0, -300});
        // The margin of 30 is about 10 for each colour channel, so a tiny difference does not pass
        // as a glow.
        EXPECT_GT(brightness(lit, head), brightness(unlit, head) + 30) << "at x " << head.x;
    }
}

// Each family of light in its sample scene: the lamps' erase lights, their shadows and the dust come from the
// scene's own clips.
TEST_P(LightShowcaseTest, TheSceneLightsItsYard) {
    library("effect", "other");
    makeWorld(GetParam().scene);
    const auto player = watchman(520);
    player->name = "user";
    world->addFollowCameraDisplay(player, 0.2, 2, true);
    EXPECT_EQ(world->mcObj["property"]["stageType"], GetParam().type);
    world->setLightType(GetParam().type);
    advance(300);
    ASSERT_TRUE(world->slight);
    EXPECT_TRUE(world->lightShadowV.isList() && world->lightShadowV.size() > 0) << "the lamps cast shadows";
    EXPECT_FALSE(Dust::dustCatch().empty());
    savePng(screenshot(), std::string("showcase-") + std::string(GetParam().scene));
    // Types from 6 up are checked through renderMask and types 3 to 5 through tintMask; below 3
    // there is no glow to compare.
    if (GetParam().type >= 6) {
        EXPECT_TRUE(world->slight->renderMask());
        expectGlowsOnTheLamps(world);
    } else if (GetParam().type >= 3) {
        const auto mask = world->slight->tintMask();
        ASSERT_TRUE(mask);
        EXPECT_TRUE(mask->personLight(player)) << "the player carries a light";
        expectGlowsOnTheLamps(world);
    }
}

using LampShadowsTest = WorldTest;

// The yard's two lamps each cast a shadow of every watchman in their reach, leaning away from the lamp.
TEST_F(LampShadowsTest, EachLampCastsAShadowLeaningAwayFromIt) {
    library("effect", "other");
    makeWorld("灯光展示_灯市");
    // On the back lane, at the lamps' feet, where the shadows hanging below them show.
    const std::vector<Ref<BasicPerson>> watchmen{watchman(180, 2), watchman(760, 2), watchman(1000, 2)};
    advance(300);
    ASSERT_TRUE(world->lightShadowV.isList());
    ASSERT_EQ(world->lightShadowV.size(), 2) << "a light for each lamp";
    int cast = 0;
    for (const Value& lamp : world->lightShadowV.items()) {
        const double lampX = lamp["x"].toNumber();
        for (const auto& actor : watchmen) {
            const auto shadow = lamp.opt("sd").opt(ShadowLogic::shadowKey(*actor)).opt("si").as<Image>();
            const double d = std::hypot(actor->x() - lampX, actor->superY() - lamp["y"].toNumber());
            // Written as a negation so that a distance that is not a number also counts as out of
            // reach.
            if (!(d < lamp["lr"].toNumber())) {
                // An image may remain in the record, as long as it is not on stage.
                EXPECT_FALSE(shadow && shadow->parent()) << "out of reach, at x " << actor->x();
                continue;
            }
            ASSERT_TRUE(shadow) << "at x " << actor->x() << " of the lamp at " << lampX;
            EXPECT_EQ(shadow->parent(), world->shadowSp);
            EXPECT_GT(shadow->alpha(), 0);
            // Right of the lamp the skew is positive and left of it negative: a lamp at 600 and an
            // actor at 700 give -atan2(-100, -superY), above 0.
            EXPECT_EQ(shadow->skewX() > 0, actor->x() > lampX) << "leans away, at x " << actor->x();
            ++cast;
        }
    }
    // Two lamps and three watchmen make six pairs. Without this count the loop would also pass if
    // none were in reach.
    EXPECT_GE(cast, 4);
    savePng(screenshot(), "showcase-shadows");
    // Changed only after the checks, for a second picture of the same shadows.
    world->setLightType(4);
    advance(50);
    savePng(screenshot(), "showcase-shadows-at-night");
}

// One scene for each branch of the test. The type names the case, so two entries may not share a
// type.
INSTANTIATE_TEST_SUITE_P(Families, LightShowcaseTest,
                         testing::Values(Showcase{"灯光展示_夜路", 1}, Showcase{"灯光展示_灯市", 4},
                                         Showcase{"灯光展示_地窖", 6}),
                         [](const auto& info) { return std::to_string(info.param.type); });

}  // namespace
}  // namespace quorin::test
