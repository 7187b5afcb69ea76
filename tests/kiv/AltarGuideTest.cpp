#include "logic/guide/SLCYD.h"

#include "KivTest.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"

namespace quorin::test {
namespace {

/// The ten-draw guide over the real summon altar, for a player without scrolls: the ten-draw that it taps
/// sends him to the scroll shop.
class AltarGuideTest : public KivTest {
public:
    AltarGuideTest() {
        startPlugin();
        Util::pluginObj.set("uiShowBuyNew", Function([this] { ++shops; }));
        Util::pluginObj.set("uiTip", Function([] {}));
    }

    int shops = 0;
    int closes = 0;
};

TEST_F(AltarGuideTest, TheGuideTapsTheTenDrawAndEndsOnlyWhenTheAltarCloses) {
    const auto guide = SLCYD::getInstance();
    guide->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
    ASSERT_TRUE(guide->show().isPresent());
    ASSERT_TRUE(advanceUntil([&] { return guide->tipZM != nullptr; }, 5000));
    ASSERT_TRUE(guide->clickD);
    EXPECT_EQ(guide->clickD->name, "招募十次_btn_弹动");
    EXPECT_EQ(guide->maskQ->parent(), Util::root());

    Input::tap(guide->clickD->getBounds(nullptr).center());
    advance(20);
    EXPECT_EQ(shops, 1) << "the altar took the tap as the player's";
    EXPECT_EQ(guide->maskQ, nullptr) << "the altar is the player's now";
    advance(5000);
    EXPECT_EQ(closes, 0);

    UIRandZhaomu::instance->close();
    advance(20);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(SLCYD::instance, nullptr);
}

}  // namespace
}  // namespace quorin::test
