/*
 * Shows the altar and then the recruitment at each display size and checks that their main
 * controls lie wholly inside the stage. Each screen is given time to settle before its boxes are
 * measured, and a picture is kept for each size.
 */
#include "KivTest.h"
#include "game/ui/ZUI.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "kiv/recruit/UIZhaomu.h"

namespace quorin::test {
namespace {

/// The altar and the recruitment on a wide window and on a pad.
class RecruitFitTest : public KivTest, public testing::WithParamInterface<Point> {
public:
    // The size has to reach the base class before anything is shown. The stones give the
    // recruitment a partner to list.
    RecruitFitTest() : KivTest(GetParam().x, GetParam().y) { role->addSoulNum("b_2", 6); }

    void expectWhole(std::initializer_list<std::string_view> names) {
        const Rect whole = screen->stage()->area();
        for (const std::string_view name : names) EXPECT_TRUE(whole.containsRect(boxOf(name))) << name;
    }
};

TEST_P(RecruitFitTest, BothScreensShowWhole) {
    const auto altar = UIRandZhaomu::getInstance();
    altar->start();
    ASSERT_TRUE(advanceUntil([&] { return altar->ui() != nullptr; }));
    advance(1500);
    expectWhole({"招募一次_btn_弹动", "招募十次_btn_弹动", "close_btn_弹动", "头像选择", "标题"});
    keep(fmt::format("altar-{}x{}", GetParam().x, GetParam().y));
    // Both screens have a `close_btn_弹动` and a `头像选择`; with the altar gone, the lookup by name can
    // only find those of the recruitment.
    altar->dispose();

    const auto recruit = UIZhaomu::getInstance();
    recruit->start();
    ASSERT_TRUE(advanceUntil([&] { return recruit->ui() != nullptr && recruit->mosterZM() != nullptr; }));
    advance(1500);
    expectWhole({"招募_btn_弹动", "close_btn_弹动", "tip_mc", "头像选择"});
    keep(fmt::format("recruit-{}x{}", GetParam().x, GetParam().y));
}

INSTANTIATE_TEST_SUITE_P(Screens, RecruitFitTest, testing::Values(Point{1280, 720}, Point{1024, 768}));

}  // namespace
}  // namespace quorin::test
