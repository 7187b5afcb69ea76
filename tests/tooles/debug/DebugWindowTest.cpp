#include <gmock/gmock.h>

#include "platform/font/TextField.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Touch.h"
#include "support/GameTest.h"
#include "tooles/Log.h"
#include "tooles/debug/DebugWindow.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

class DebugWindowTest : public test::GameTest {
protected:
    void SetUp() override {
        Util::appConfig.set("debug", "true");
        window = DebugWindow::getInstance();
    }

    void touch(TouchPhase phase) {
        const auto finger = make<Touch>();
        finger->phase = phase;
        window->dispatchEvent(make<TouchEvent>(std::vector<Ref<Touch>>{finger}));
    }
    void click() {
        touch(TouchPhase::began);
        touch(TouchPhase::ended);
    }

    Ref<DebugWindow> window;
};

TEST_F(DebugWindowTest, ShowsTheKeptRecordsAndRefreshesAtMostOnceInADelay) {
    Log::debug("one");
    EXPECT_FALSE(window->isShown());
    window->show();
    EXPECT_EQ(window->field()->text(), "one\n");

    Log::debug("two");
    EXPECT_EQ(window->field()->text(), "one\n");
    advance(10);
    // A second record while a refresh is pending shows at once.
    Log::debug("three");
    EXPECT_EQ(window->field()->text(), "one\ntwo\nthree\n");
}

TEST_F(DebugWindowTest, ADoubleClickCopiesAndALongPressCloses) {
    Log::debug("kept");
    window->show();
    Clipboard::setText("");
    click();
    advance(350);
    click();
    EXPECT_EQ(Clipboard::text(), "");
    advance(250);
    click();
    EXPECT_EQ(Clipboard::text(), "kept\n");

    touch(TouchPhase::began);
    advance(1900);
    touch(TouchPhase::ended);
    EXPECT_TRUE(window->isShown());
    touch(TouchPhase::began);
    advance(2000);
    EXPECT_FALSE(window->isShown());

    Log::debug("while closed");
    window->show();
    EXPECT_EQ(window->field()->text(), "kept\nwhile closed\n");
}

}  // namespace
}  // namespace quorin
