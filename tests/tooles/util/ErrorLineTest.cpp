/*
 * Checks the on-screen error line, which gathers faults in one text field, stays above the scene
 * and copies its full text when tapped. Its text opens with the version and user id, and the
 * faults follow, separated by semicolons. Ending the scene removes the line, and a later fault
 * starts a new one.
 */
#include "tooles/util/ErrorLine.h"

#include "game/text/ZTextField.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"
#include "tooles/util/UserId.h"

namespace quorin {
namespace {

class ErrorLineTest : public test::EngineTest {
protected:
    // The fault must also reach the error log, where takeError looks for it.
    static void show(std::string_view fault) {
        Util::showErrToStage(fault);
        EXPECT_TRUE(takeError(fault));
    }
    // Needs at least one child in root; the result is empty when the topmost child is not a
    // ZTextField.
    Ref<ZTextField> topmost() const { return root->getChildAt(root->numChildren() - 1).as<ZTextField>(); }
};

TEST_F(ErrorLineTest, GathersFaultsAboveEverythingAndATapCopiesThem) {
    Util::readTmpLogic = [](const std::string& key) { return key == "version" ? "42" : ""; };
    std::string toast;
    Util::pluginObj.set("uiTip", Function([&](const std::string& text) { toast = text; }));
    show("找不到道具");
    show("second");

    // A sprite added later covers the line, which has to return to the top within 600 ms even
    // while everything is paused.
    root->addNew<Sprite>();
    Util::pauseAll(true);
    advance(600);
    ASSERT_TRUE(topmost());
    const auto picture = test::screenshot();
    test::savePng(picture, "error-line");
    EXPECT_GT(test::countPixels(picture, 0xFFFFFFFF), 500);

    Input::tap({40, 15});
    EXPECT_EQ(Clipboard::text(), "版本号:42;用户ID:" + Util::getUserID() + ";找不到道具;second");
    EXPECT_TRUE(toast.starts_with("已经复制错误信息到剪贴板"));
}

// What is shown is limited in height, while the copied text still ends with the last of the 200
// faults.
TEST_F(ErrorLineTest, StopsGrowingAtTheFootOfTheScreenButCopiesEverything) {
    for (int i = 0; i < 200; ++i) show(fmt::format("a fault that comes back in every frame, number {}", i));

    EXPECT_LT(topmost()->height(), 1.2 * Util::stageH);
    Input::tap({40, 15});
    EXPECT_TRUE(Clipboard::text().ends_with("number 199"));
}

TEST_F(ErrorLineTest, EndsWithTheSceneAndStartsAfresh) {
    // A failing version lookup must not hide the fault itself: the version is simply left empty.
    Util::readTmpLogic = [] { fail("unreadable"); };
    show("first");
    Util::turnStage();
    EXPECT_EQ(root->numChildren(), 0);

    show("second");
    EXPECT_EQ(topmost()->text(), "版本号:;用户ID:" + Util::getUserID() + ";second");
    Util::turnStage();
    // Waits long enough to show that nothing puts the line back after its scene has ended.
    advance(1100);
    EXPECT_EQ(root->numChildren(), 0);
}

}  // namespace
}  // namespace quorin
