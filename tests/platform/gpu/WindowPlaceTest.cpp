/*
 * Checks where a window of one fixed size lands on various screens, by running each row of the
 * table through a single parameterised test that compares the whole resulting rectangle.
 */
#include <gtest/gtest.h>

#include "platform/gpu/Window.h"

namespace quorin::test {
namespace {

struct Placing {
    const char* screen;
    Rect usable;
    Window::Frame frame;
    Rect placed;
};

class WindowPlaceTest : public testing::TestWithParam<Placing> {};

// The desktop window asks for 1091 by 639.
TEST_P(WindowPlaceTest, KeepsItsSizeWhereItFitsAndElseItsShapeInsideTheScreen) {
    const Placing& c = GetParam();
    EXPECT_EQ(Window::place(1091, 639, c.usable, c.frame), c.placed) << c.screen;
}

// On 1024 by 768 without a frame the width shrinks to 1024, the height to 639 * 1024 / 1091 = 599
// rounded down, and the top is (768 - 599) / 2 = 84.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlaceTest,
    testing::Values(
        Placing{"a large screen with a panel", {0, 0, 1920, 1040}, {30, 2, 2, 2}, {414, 214, 1091, 639}},
        Placing{"just wide enough with its frame", {0, 0, 1095, 700}, {10, 2, 2, 2}, {2, 34, 1091, 639}},
        Placing{"1024 by 768, no frame", {0, 0, 1024, 768}, {}, {0, 84, 1024, 599}},
        Placing{"1024 by 768 under a panel, framed", {0, 27, 1024, 741}, {28, 2, 2, 2}, {2, 112, 1020, 597}},
        Placing{"wide and low", {0, 0, 1366, 600}, {}, {171, 0, 1024, 600}},
        Placing{"a second screen to the right", {1920, 0, 800, 600}, {}, {1920, 66, 800, 468}},
        Placing{"a screen that cannot be asked", {}, {}, {0, 0, 1091, 639}}));

}  // namespace
}  // namespace quorin::test
