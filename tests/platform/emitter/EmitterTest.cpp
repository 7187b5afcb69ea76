/*
 * Checks an emitter described in XML: how many particles live at a time, where they fly, how they
 * blend, and what its error messages say. The tests call advanceTime() themselves with exact
 * steps, so that counts and positions can be worked out by hand.
 */
#include "platform/emitter/Emitter.h"

#include "platform/gpu/Texture.h"
#include "platform/tween/Tween.h"
#include "runtime/codec/Xml.h"
#include "support/GameTest.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

using EmitterTest = GameTest;

Ref<Emitter> started(std::string_view xml, const Ref<Texture>& texture = nullptr) {
    const auto emitter = make<Emitter>(Xml::parse(xml), texture);
    emitter->start();
    return emitter;
}

TEST_F(EmitterTest, KeepsItsRateAndLimitAndStopsEitherWay) {
    const auto emitter = started(R"(<emitter rate="10" limit="15"><life min="2"/></emitter>)");
    // Each step is worth a sixth of a particle, so fractions have to carry over to make ten in one
    // second.
    for (int i = 0; i < 60; ++i) emitter->advanceTime(1.0 / 60);
    EXPECT_EQ(emitter->particleCount(), 10);
    // A rate of 10 and a life of 2 seconds would keep 20 alive; the limit holds them at 15, even
    // after a huge step.
    emitter->advanceTime(1e6);
    EXPECT_EQ(emitter->particleCount(), 15);

    emitter->stop();
    emitter->advanceTime(1.05);
    EXPECT_EQ(emitter->particleCount(), 10);
    emitter->stop(true);
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(EmitterTest, ParticlesFlyFromWhereTheyWereBorn) {
    const auto emitter = started(R"(<emitter rate="1"><life min="5"/><speed min="10"/><gravity x="4"/>
                                    <look size="2"/><look at="1" size="12"/></emitter>)");
    Tween::to(emitter, 0.1, {{"emitterX", 100}, {"emitterY", 50}, {"emitAngle", kPi / 2}});
    advance(200);
    emitter->advanceTime(1);
    emitter->stop();
    emitter->emitterX = 0;
    emitter->advanceTime(2);
    // Born at (100, 50) and flying down at 10 a second, the particle has after two seconds drifted
    // 4 * 2 * 2 / 2 = 8 to the right and fallen 20. At 2 of its 5 seconds its size is 2 + 10 * 0.4
    // = 6.
    EXPECT_LT(emitter->bounds().center().distanceTo({108, 70}), 1e-6);
    EXPECT_NEAR(emitter->width(), 6, 1e-6);
}

TEST_F(EmitterTest, DrawsAFlameThatAddsUpAndFades) {
    const auto dot = make<Picture>(16, 16);
    for (int i = 0; i < 256; ++i) {
        const double fromMiddle = Point{i % 16 - 7.5, i / 16 - 7.5}.length() / 8;
        // White throughout, with an opacity that falls from the middle to zero at 8 pixels; the
        // corners lie farther out and would go negative without the limit.
        dot->setPixel(i % 16, i / 16, toUint(255 * std::max(1 - fromMiddle, 0.0)) << 24 | 0xFFFFFF);
    }
    const auto flame = started(R"(<emitter rate="200" blend="add"><area width="24"/><life min="0.7" max="1"/>
        <direction angle="-90" spread="10"/><speed min="70" max="100"/>
        <look size="28" color="#ff8020"/><look at="1" size="8" color="#c01000" alpha="0"/></emitter>)",
                               Texture::fromPicture(*dot));
    flame->emitterX = 64;
    flame->emitterY = 108;
    // Longer than the longest life of 1 second, so the flame is fully grown.
    flame->advanceTime(2);

    const auto picture = paint(flame, 128, 128, 0xFF000000);
    savePng(picture, "emitter");
    // One particle has at most 0x80 of green, so a higher value shows that overlapping ones add
    // up.
    EXPECT_GT(picture->pixel(64, 95) >> 8 & 0xFF, 0xC0u);
    EXPECT_LT(picture->pixel(64, 25) >> 8 & 0xFF, 0x30u);
    EXPECT_THAT(picture, hasPixel(10, 100, 0xFF000000));
}

TEST_F(EmitterTest, MistakesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"<emitter/>", "rate is missing"},
        {R"(<emitter rate="1" limit="1e9"/>)", "limit cannot be"},
        {R"(<emitter rate="1" blend="one_two"/>)", "<emitter>"},
        {R"(<emitter rate="1"><life min="2" max="1"/></emitter>)", "<life>: max cannot be"},
        {R"(<emitter rate="1"><look color="red"/></emitter>)", "no colour"},
        {R"(<emitter rate="1"><wind/></emitter>)", "<wind>"},
    };
    for (const auto& row : cases) {
        EXPECT_THAT([&] { started(row.first); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(row.second)));
    }
}

}  // namespace
}  // namespace quorin::test
