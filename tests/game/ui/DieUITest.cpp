#include <gmock/gmock.h>

#include "support/engine/EngineTest.h"
#include "tooles/util/Stage.h"
#include "ui/DieUI.h"
#include "ui/ZLoading.h"

namespace quorin::test {
namespace {

using DieUITest = EngineTest;

TEST_F(DieUITest, TheScreenFadesToBlackOnceAndGoesWhenTheStageIsEnteredAgain) {
    // No content: the stage that is entered again cannot be found.
    allowErrors("加载资源错误");
    const auto screen = DieUI::getInstance();
    const int before = Util::root()->numChildren();
    screen->show();
    screen->show();
    EXPECT_EQ(Util::root()->numChildren(), before + 1) << "one cover";
    EXPECT_TRUE(DieUI::instance->isShow);
    advance(500);
    EXPECT_TRUE(DieUI::instance);
    advance(600);
    EXPECT_FALSE(DieUI::instance);
    EXPECT_FALSE(screen->isShow);
    // The stage is entered again behind the loading overlay, which stays on the root.
    EXPECT_EQ(Util::root()->numChildren(), before + 1);
    EXPECT_TRUE(ZLoading::instance);
}

}  // namespace
}  // namespace quorin::test
