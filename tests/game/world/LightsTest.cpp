/*
 * Drives the world's darkness masks and its register of lights, and checks them in the mask
 * objects, in the records of world->lightV and in rendered pixels. Scene keys go in through
 * setProperty before setLightType, because the mask is read back right after it is made. Lights
 * enter lightV by addLight or by a display's announcement, and a redraw takes out those whose
 * display or container is gone. Records are shared handles, so one kept from an earlier call shows
 * later updates.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/light/StageLight.h"
#include "game/light/StageLight2.h"
#include "game/light/StageLight3.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/picture/Picture.h"
#include "support/Pixels.h"
#include "tooles/util/Preferences.h"

namespace quorin::test {
namespace {

/// A clip that tells the world of a named display, as the clip engine does for what a clip shows.
class Announcer : public ZClip {
public:
    using ZClip::nameListener;
};

class LightsTest : public WorldTest {
public:
    LightsTest() {
        makeWorld();
        // The scene layers draw elsewhere: a pale ground shows what the masks do.
        const auto ground = make<Quad>(3840, 1200, 0xC8B496);
        ground->setY(-240);
        // Index 0 keeps the ground beneath what the floor layer already holds and beneath the
        // quads that lightQuad appends later.
        world->floorSp->addChildAt(ground, 0);
    }

    /// Scene keys as the scene clip's property block carries them.
    void setProperty(std::initializer_list<Field> keys) {
        Value property = world->mcObj["property"];
        if (!property.isRecord()) {
            property = Value::record();
            // Stored before the fields are written: the writes below reach the scene because both
            // handles share one record. Keys of an existing block that are not named again keep
            // their values.
            world->mcObj.set("property", property);
        }
        for (const Field& field : keys) property.set(field.key, field.value);
    }

    /// A light quad of 100 by 100 at (x, y) of the floor layer.
    Ref<Quad> lightQuad(double x, double y, uint32_t color = 0xFFFFFF) {
        const auto quad = make<Quad>(100, 100, color);
        quad->setPosition(x, y);
        world->floorSp->addChild(quad);
        // Registered once it has its place and parent, because the record takes the quad's
        // corners: (100, 200) gives p1 (100, 200) and p2 (200, 300).
        world->addLight(quad, world->floorSp);
        return quad;
    }
};

TEST_F(LightsTest, PlainMaskDarkensAroundAGlowOfTheLightSize) {
    setProperty({{"lba", 0.8}, {"ls", 400}, {"la", 1}});
    world->setLightType(1);
    const auto light = world->slight;
    ASSERT_TRUE(light);
    EXPECT_EQ(world->lightType(), 1);
    EXPECT_FALSE(world->getLightDisplayObjectContainer()) << "the plain mask takes no lights";
    EXPECT_EQ(light->lba(), 0.8);
    EXPECT_EQ(light->lightBgColor(), 0) << "the plain mask's darkness is black";

    const auto layer = world->getLightSp();
    ASSERT_EQ(layer->numChildren(), 1);
    advance(50);
    const auto shot = screenshot();
    savePng(shot, "light-plain-erase");
    // The mask centres on the light layer's origin: the top left of the view has the clear circle.
    const uint32_t open = shot->pixel(20, 20);
    const uint32_t dark = shot->pixel(1000, 600);
    // Compares the low byte, blue, alone. The ground's 0xC8B496 starts it at 0x96 and black
    // darkness pulls it down, so the clear circle must keep more of it than the far point.
    EXPECT_GT(open & 0xFF, dark & 0xFF) << std::hex << open << " " << dark;
}

TEST_F(LightsTest, TypesPickTheirMaskAndImageLevelZeroIgnoresThem) {
    Util::setImglevel(0);
    world->setLightType(6);
    EXPECT_EQ(world->lightType(), 0);
    EXPECT_FALSE(world->slight);
    // No mask exists here, so these two calls check that a tween request and a redraw request
    // return normally without one.
    world->lightAlphaTo(0.2);
    world->currFlushLight();

    Util::setImglevel(2);
    world->setLightType(6);
    const auto mask = world->slight->renderMask();
    ASSERT_TRUE(mask);
    world->setLightType(7);
    EXPECT_EQ(world->slight->renderMask(), mask) << "one render mask for both";
    EXPECT_EQ(world->lightType(), 7);
    EXPECT_EQ(world->getLightDisplayObjectContainer(), mask->getLightDisplayObjectContainer());
    EXPECT_FALSE(world->slight->tintMask());

    world->setLightType(3);
    world->setLightType(5);
    EXPECT_TRUE(world->slight->tintMask());
    EXPECT_EQ(world->getLightDisplayObjectContainer(), mask->getLightDisplayObjectContainer())
        << "the render mask, once made, stays the container";
}

TEST_F(LightsTest, DarknessTweenStartsFromTheSceneLightsOwnAlpha) {
    world->setLightType(6);
    const auto& light = world->slight;
    EXPECT_EQ(light->lba(), 0.5) << "the scene light's own default, not the render mask's";
    EXPECT_EQ(light->renderMask()->_lightBgAlpha, 0.05);
    world->lightAlphaTo(0.1, 1000);
    advance(500);
    // Halfway from 0.5 to 0.1 is 0.3. Had the tween started from the render mask's own 0.05, half
    // the way would be 0.075. The tolerance of 0.03 is worth 75 ms of this tween, which leaves
    // room for frame steps.
    EXPECT_NEAR(light->lba(), 0.3, 0.03);
    EXPECT_NEAR(light->renderMask()->_lightBgAlpha, 0.3, 0.03);
    advance(600);
    EXPECT_DOUBLE_EQ(light->lba(), 0.1);
}

TEST_F(LightsTest, RegistersALightOnceAndUpdatesItsPlace) {
    const auto quad = lightQuad(100, 200);
    const Value record = world->addLight(quad, world->floorSp);
    EXPECT_EQ(world->lightV.size(), 1u);
    EXPECT_EQ(record["p1"]["x"], 100);
    EXPECT_EQ(record["p2"]["y"], 300);

    quad->setX(150);
    world->addLight(quad, world->floorSp);
    EXPECT_EQ(record["p1"]["x"], 150);
    EXPECT_EQ(record["p2"]["x"], 250);
    // The quad really moves to 300, but the call names a container other than the one it was
    // registered with, so the record must stay at 150.
    quad->setX(300);
    world->addLight(quad, world->mosterSp);
    EXPECT_EQ(record["p1"]["x"], 150) << "another container changes nothing";

    quad->name = "灯";
    EXPECT_EQ(world->getLightByName("灯"), quad);
    lightQuad(0, 0);
    world->removeLight(world->floorSp);
    EXPECT_TRUE(world->lightV.empty()) << "every light of the container";
}

TEST_F(LightsTest, RenderMaskDrawsItsLightsAndKeepsRedrawing) {
    setProperty({{"lba", 0.1}, {"lbc_col", 0x000000}});
    world->setLightType(6);
    const auto mask = world->slight->renderMask();
    const auto quad = lightQuad(200, 200);
    advance(30);
    // The floor layer's (200, 200) is the texture's (200 - x, 200 - y) of the mask's area, scaled.
    const auto picture = mask->texture()->toPicture();
    ASSERT_TRUE(picture);
    // The container's first child shows the mask's texture, so its place and size tell which part
    // of the floor layer the texture covers.
    const Rect area = [&] {
        const auto image = mask->getLightDisplayObjectContainer()->getChildAt(0);
        return Rect{image->x(), image->y(), image->width(), image->height()};
    }();
    const auto inside = [&](double x, double y) {
        // Maps a floor coordinate to a pixel of a texture taken as 1000 by 1000. With an area 2000
        // wide that starts at -100, x 250 would land on pixel 175.
        return picture->pixel(static_cast<int>((x - area.x) * 1000 / area.width),
                              static_cast<int>((y - area.y) * 1000 / area.height));
    };
    EXPECT_EQ(inside(250, 250) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_LT(inside(600, 600) & 0xFF, 0x40u);
    savePng(picture, "light-render-mask");
    savePng(screenshot(), "light-render");

    // A disposed light is dropped before it is drawn, and with no light left the loop stops.
    quad->dispose();
    advance(30);
    EXPECT_TRUE(world->lightV.empty());
}

TEST_F(LightsTest, RenderMaskDropsALightWhoseContainerIsGone) {
    world->setLightType(6);
    const auto holder = make<Sprite>();
    world->floorSp->addChild(holder);
    const auto quad = make<Quad>(50, 50);
    holder->addChild(quad);
    // The record names holder as the container, so disposing holder further down, with no call on
    // the quad itself, must be enough for a redraw to drop the light.
    world->addLight(quad, holder);
    advance(30);
    holder->dispose();
    advance(30);
    EXPECT_TRUE(world->lightV.empty());
}

TEST_F(LightsTest, TintMaskGivesPersonsStackedLights) {
    setProperty({{"personLType", 1}, {"la", 0.5}, {"lstr", 3}});
    const auto player = watchman(400);
    // The name goes on before the mask is made: the player's light is expected right after
    // setLightType, with no time advanced in between.
    player->name = "user";
    const auto other = watchman(800);
    world->setLightType(3);
    const auto mask = world->slight->tintMask();
    ASSERT_TRUE(mask);
    const auto light = mask->personLight(player);
    ASSERT_TRUE(light);
    EXPECT_FALSE(mask->personLight(other)) << "type 1 lights the player only";
    EXPECT_EQ(light->numChildren(), 3);
    EXPECT_DOUBLE_EQ(light->alpha(), 0.125);
    EXPECT_EQ(light->x(), 400);

    player->dispose();
    EXPECT_FALSE(mask->personLight(player));
}

TEST_F(LightsTest, APersonLightThatCannotBePlacedGoesToTheTraceAndTheOthersStillFollow) {
    /// A display that refuses every colour.
    class Stubborn : public Sprite {
    public:
        void setColor(uint32_t) override { fail("no colour here"); }
    };
    setProperty({{"personLType", 0}});
    const auto stuck = watchman(400);
    const auto free = watchman(800);
    world->setLightType(3);
    const auto mask = world->slight->tintMask();
    // The refusing child sits inside the first person's light, so updating that light throws. The
    // error must end in the log under the mask's name and must not stop the pass before the second
    // person's light reaches 850.
    mask->personLight(stuck)->addChild(make<Stubborn>());
    stuck->setX(450);
    free->setX(850);
    advance(20);
    EXPECT_TRUE(logged("StageLight3:no colour here"));
    EXPECT_EQ(mask->personLight(free)->x(), 850);
}

TEST_F(LightsTest, TintMaskLightsEveryPersonAlsoLaterOnes) {
    setProperty({{"personLType", 0}});
    const auto first = watchman(400);
    world->setLightType(4);
    const auto mask = world->slight->tintMask();
    EXPECT_TRUE(mask->personLight(first));
    const auto later = watchman(900);
    EXPECT_TRUE(mask->personLight(later));

    // The registered lights move above the tint, and those of gone containers are dropped.
    const auto quad = lightQuad(300, 300);
    advance(30);
    EXPECT_EQ(quad->parent(), mask->lightContainer());
    EXPECT_EQ(quad->blendMode().name(), StageLight::kLightBlend);
    savePng(screenshot(), "light-tint");
}

TEST_F(LightsTest, TintMaskWithoutPersonTypeLightsNobody) {
    const auto person = watchman(400);
    world->setLightType(5);
    EXPECT_FALSE(world->slight->tintMask()->personLight(person));
    world->slight->setLightBgAlpha(0.2);
    EXPECT_EQ(world->slight->lightBgAlpha(), 0.2);
    EXPECT_EQ(world->slight->tintMask()->_lightBgAlpha, 0.2);
}

TEST_F(LightsTest, AnEraseLightOfAStillContainerFollowsItsDisplay) {
    const auto holder = make<Sprite>();
    world->floorSp->addChild(holder);
    const auto glow = make<Quad>(80, 80);
    // Nothing in this test calls addLight: the announcement of a display with this name has to
    // register it, with its parent as the container.
    glow->name = "擦除光_窗";
    glow->setPosition(100, 50);
    holder->addChild(glow);
    const auto announcer = make<Announcer>();
    announcer->nameListener(glow);
    ASSERT_EQ(world->lightV.size(), 1u);
    const Value record = world->lightV[0];
    EXPECT_EQ(record["p"].as<Sprite>(), holder);

    glow->setPosition(300, 60);
    // Announcing the same display again must update the record kept above instead of adding a
    // second. The bottom edge is then 60 + 80 = 140.
    announcer->nameListener(glow);
    EXPECT_EQ(world->lightV.size(), 1u);
    EXPECT_EQ(record["p1"]["x"], 300) << "shown again, it is found where it stands now";
    EXPECT_EQ(record["p2"]["y"], 140);
}

TEST_F(LightsTest, PersonsThatOutliveTheTintMaskNoLongerHoldIt) {
    setProperty({{"personLType", 0}});
    const auto stays = watchman(400);
    const auto replaced = watchman(900);
    world->setLightType(4);
    {
        // The inner scope releases this reference before the count at the end. Held any longer, it
        // would itself keep one mask alive.
        const auto mask = world->slight->tintMask();
        ASSERT_TRUE(mask->personLight(stays) && mask->personLight(replaced));
        replaced->dispatchEventWith(ZGameSprite::EVENT_TURN_GAME_SPRITE);
        EXPECT_FALSE(mask->personLight(replaced));
    }

    world->slight->dispose();
    // Moving a person after the mask is disposed would wake a listener that had been left on it.
    stays->setX(500);
    advance(20);
    EXPECT_EQ(Census::count("StageLight3"), 0) << "no listener left on a person keeps the mask alive";
}

TEST_F(LightsTest, AnEraseLightThatBecomesALightItselfDropsItsCopy) {
    world->dispose();
    makeWorld("灯光展示_灯市");
    const auto lamp = make<ZClip>(world->libObj, "灯柱");
    world->floorSp->addChild(lamp);
    const auto glow = make<ZClip>(world->libObj, "灯柱光晕");
    glow->name = "擦除光_试";
    glow->setPosition(0, -240);
    lamp->addChild(glow);
    // Filters by name, since this scene may register lights of its own that the test must not
    // count.
    const auto named = [&] {
        std::vector<Ref<DisplayObject>> lights;
        for (const Value& record : world->lightV) {
            const auto d = record["d"].as<DisplayObject>();
            if (d->name == "擦除光_试") lights.push_back(d);
        }
        return lights;
    };

    // The lamp's timeline would move the glow about: a copy stands in for it.
    make<Announcer>()->nameListener(glow);
    const auto stoodIn = named();
    ASSERT_EQ(stoodIn.size(), 1u);
    EXPECT_NE(stoodIn[0], glow);

    // As a scene layer does with a light of its own library: it takes the glow out and registers it.
    world->addLight(glow, lamp);
    // The glow is registered while it is still the lamp's child and taken out afterwards, so the
    // record is made with the container that really holds it.
    lamp->removeChild(glow);
    EXPECT_THAT(named(), testing::ElementsAre(glow)) << "one glow, not two";
    // The vector still holds the copy, which is why it can be asked after it has left lightV.
    EXPECT_TRUE(stoodIn[0]->isDisposed());
}

}  // namespace
}  // namespace quorin::test
