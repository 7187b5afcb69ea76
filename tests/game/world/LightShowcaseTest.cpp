#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/light/StageLight.h"
#include "game/light/StageLight2.h"
#include "game/light/StageLight3.h"
#include "game/world/Dust.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

struct Showcase {
    std::string_view scene;
    int type;
};

class LightShowcaseTest : public WorldTest, public testing::WithParamInterface<Showcase> {};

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
    if (GetParam().type >= 6) {
        EXPECT_TRUE(world->slight->renderMask());
        EXPECT_FALSE(world->lightV.empty()) << "the lamps' glows";
    } else if (GetParam().type >= 3) {
        const auto mask = world->slight->tintMask();
        ASSERT_TRUE(mask);
        EXPECT_TRUE(mask->personLight(player)) << "the player carries a light";
        EXPECT_FALSE(world->lightV.empty());
    }
    savePng(screenshot(), std::string("showcase-") + std::string(GetParam().scene));
}

INSTANTIATE_TEST_SUITE_P(Families, LightShowcaseTest,
                         testing::Values(Showcase{"灯光展示_夜路", 1}, Showcase{"灯光展示_灯市", 4},
                                         Showcase{"灯光展示_地窖", 6}),
                         [](const auto& info) { return std::to_string(info.param.type); });

}  // namespace
}  // namespace quorin::test
