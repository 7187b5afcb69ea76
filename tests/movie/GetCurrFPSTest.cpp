#include <gtest/gtest.h>

#include "movie/GetCurrFPS.h"

namespace quorin {
namespace {

/// Drives the meter as the animation clock would, at a steady rate, for that many seconds.
double scaleAt(double fps, double seconds, const Ref<GetCurrFPS>& meter = make<GetCurrFPS>()) {
    for (int frame = 0; frame < fps * seconds; ++frame) meter->advanceTime(1 / fps);
    return meter->fpsScale;
}

TEST(GetCurrFPS, MakesUpForASlowDeviceOnlyDownTo45FramesASecond) {
    const struct {
        double fps;
        double scale;
    } cases[] = {{60, 1}, {58, 1}, {45, 60.0 / 45}, {48, 60.0 / 45}, {20, 60.0 / 45}, {52, 60.0 / 52}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(scaleAt(c.fps, 0.6), c.scale) << c.fps;
}

TEST(GetCurrFPS, IgnoresASmallChangeOfTheRate) {
    const auto meter = make<GetCurrFPS>();
    scaleAt(52, 0.6, meter);
    EXPECT_EQ(meter->_pfps, 52);
    EXPECT_DOUBLE_EQ(scaleAt(54, 0.6, meter), 60.0 / 52);
    EXPECT_DOUBLE_EQ(scaleAt(60, 0.6, meter), 1);
}

}  // namespace
}  // namespace quorin
