/*
 * Checks how a ZHouse fits its hut clip to the size it is given, and where it stands a character.
 * The fixture puts one house on the root, and placeHunter turns the delayed addPersion callback
 * into a plain return value by advancing until it has run. Placements in a test share that house,
 * so their order matters to defaultD.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/ZHouse.h"
#include "movie/ZGameClip.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

using testing::DoubleNear;

/// The hermit's hut, and the old hunter who lives in it.
class HouseTest : public WorldTest {
public:
    HouseTest() {
        hut = library("小屋", "stage");
        house = make<ZHouse>(hut);
        root->addChild(house);
    }

    /// Places the hunter and gives what `addFin` was called with.
    Ref<ZGameClip> placeHunter(const Value& position) {
        bool isCalled = false;
        Ref<ZGameClip> placed;
        // The callback writes to locals by reference, so it has to run before this helper returns.
        house->addPersion("老猎人", position, Function([&](const Value& d, const Value& word) {
                              isCalled = true;
                              placed = d.as<ZGameClip>();
                              EXPECT_EQ(word.str(), "回家");
                          }),
                          Value::list({"回家"}));
        EXPECT_TRUE(advanceUntil([&] { return isCalled; }));
        return placed;
    }

    Value hut;
    Ref<ZHouse> house;
};

TEST_F(HouseTest, FitsTheHutToTheScreensWidthAndCentresItsHeight) {
    EXPECT_EQ(ZHouse::instance, house);
    house->setWidth(400);
    house->setHeight(300);
    const auto clip = house->getChildAt(0);
    // Both numbers fit a hut of 800 by 500: 400 / 800 = 0.5, and (300 - 500 * 0.5) / 2 = 25.
    EXPECT_THAT(clip->scaleX(), DoubleNear(0.5, 1e-9));
    EXPECT_EQ(clip->y(), 25);
    house->setWidth(1280);
    house->setHeight(720);
    EXPECT_THAT(clip->scaleX(), DoubleNear(1.6, 1e-9));
    // Width alone sets the scale, so the hut is now 800 high and overhangs by 40 above and below.
    EXPECT_EQ(clip->y(), -40);

    EXPECT_TRUE(house->getAreaByName("位置1").isRecord());
    EXPECT_TRUE(house->getAreaByName("后门").isNull());
    const auto window = house->getChildByNameRecursion("禁止点击_窗");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->touchable());
    house->dispose();
    EXPECT_FALSE(ZHouse::instance);
}

TEST_F(HouseTest, StandsACharacterInANamedPlaceOrWhereHisLibraryKeepsHim) {
    const auto host = placeHunter("位置1");
    ASSERT_TRUE(host);
    EXPECT_EQ(house->defaultD, host);
    EXPECT_EQ(host->x(), 180 + 60);
    EXPECT_EQ(host->y(), 300 + 80);
    const Value bubble = host->libObj().opt("homePopP");
    ASSERT_TRUE(bubble.isRecord());
    EXPECT_EQ(bubble["x"].toNumber(), 0);
    EXPECT_EQ(bubble["y"].toNumber(), -250);

    // A position of spaces counts as no area name.
    const auto kept = placeHunter("  ");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x(), 540) << "the place stored for this hut";
    EXPECT_THAT(kept->scaleX(), DoubleNear(0.9, 1e-9));
    EXPECT_NE(house->defaultD, kept);

    EXPECT_FALSE(placeHunter("后门")) << "no such area: nothing placed, and still called";
    house->setWidth(1280);
    house->setHeight(720);
    savePng(screenshot(), "house");
}

}  // namespace
}  // namespace quorin::test
