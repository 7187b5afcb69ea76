#include <gmock/gmock.h>

#include "support/engine/EngineTest.h"
#include "tooles/util/Stage.h"
#include "ui/DieUI.h"

namespace quorin::test {
namespace {

using DieUITest = EngineTest;

TEST_F(DieUITest, TheScreenFadesToBlackOnceAndGoesWhenTheStageIsEnteredAgain) {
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
    EXPECT_EQ(Util::root()->numChildren(), before);
}

}  // namespace
}  // namespace quorin::test
