#include "movie/GetCurrFPS.h"

#include <cmath>

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

using C = GetCurrFPS;

constexpr double kWindowSeconds = 0.5;
constexpr double kTargetFps = 60;
constexpr double kLeastFps = 45;
/// A new rate counts only when it differs from the accepted one by more than this.
constexpr double kLeastChange = 3;
/// A rate this close to 60 or 45 is taken as that.
constexpr double kSnap = 5;

const auto kClass = defineClass<C>("movie.GetCurrFPS")
                        .field("fpsScale", &C::fpsScale)
                        .field("mTotalTime", &C::mTotalTime)
                        .field("mFrameCount", &C::mFrameCount)
                        .field("mFps", &C::mFps)
                        .field("_pfps", &C::_pfps);

}  // namespace

void GetCurrFPS::advanceTime(double time) {
    mTotalTime += time;
    ++mFrameCount;
    if (!(mTotalTime > kWindowSeconds)) return;

    mFps = std::max(mFrameCount / mTotalTime, kLeastFps);
    if (std::abs(mFps - _pfps) > kLeastChange) {
        _pfps = toInt(std::trunc(mFps));
        if (std::abs(mFps - kTargetFps) < kSnap) {
            mFps = kTargetFps;
        } else if (std::abs(mFps - kLeastFps) < kSnap) {
            mFps = kLeastFps;
        }
        fpsScale = kTargetFps / mFps;
    }
    mTotalTime = 0;
    mFrameCount = 0;
}

}  // namespace quorin
