#include "game/reward/Bounce.h"

#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kSideSpeed = 6;
constexpr double kRiseSpeed = 20;
constexpr double kLeastGravity = 1;
constexpr double kGravitySpread = 2;
constexpr double kBounceShare = 0.3;
/// Two touches of the floor this close on the wall clock end the bouncing.
constexpr double kRestMs = 50;
/// Or this close in frames, so that a slow device, whose frames are longer than that, still rests them.
constexpr int kRestFrames = 2;

}  // namespace

int Bounce::Side::next() {
    const int taken = side;
    side = -side;
    return taken;
}

Bounce Bounce::launch(Side& side) {
    const double scale = Util::powerScale;
    Bounce bounce;
    bounce.vx = (kSideSpeed + kSideSpeed * Util::getRandom()) * scale * side.next();
    bounce.vy = (-kRiseSpeed - kRiseSpeed * Util::getRandom()) * scale;
    bounce.gravity = (kLeastGravity + kGravitySpread * Util::getRandom()) * scale;
    bounce.launchVy = bounce.vy;
    return bounce;
}

void Bounce::move(Point& p) {
    ++frames;
    p.x += vx;
    p.y += vy;
    vy += gravity;
}

Bounce::Landing Bounce::land(Point& p, double floor, double nowMs) {
    if (p.y < floor) return Landing::InAir;

    p.y = floor;
    const bool isSoon = nowMs - lastTouchMs < kRestMs;
    if (hasTouched && (isSoon || frames - lastTouchFrame <= kRestFrames)) return Landing::Rested;

    hasTouched = true;
    lastTouchMs = nowMs;
    lastTouchFrame = frames;
    launchVy *= kBounceShare;
    vy = launchVy;
    vx *= kBounceShare;
    return Landing::Bounced;
}

}  // namespace quorin
