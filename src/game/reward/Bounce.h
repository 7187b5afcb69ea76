#pragma once

#include "platform/geometry/Point.h"
#include "runtime/Number.h"

namespace quorin {

/// The throw of a drop or a coin: it bursts up and to one side, falls under a gravity of its own, bounces
/// lower at each touch of its floor line, and rests once two touches come close together. Speeds are
/// pixels a frame, whatever the frame's length.
struct Bounce {
    enum class Landing { InAir, Bounced, Rested };

    /// Alternates between +1 and -1 from one throw to the next, the first going right.
    struct Side {
        int next();

        int side = 1;
    };

    /// Speeds and gravity drawn at random, in design pixels times `powerScale`.
    static Bounce launch(Side& side);

    /// One frame of flight: the place moves by the speeds, and then gravity acts.
    void move(Point& p);
    /// Puts a place at or past the floor line onto it and bounces, or rests for good.
    Landing land(Point& p, double floor, double nowMs);

    double vx = 0;
    double vy = 0;
    double gravity = 0;
    /// The upward speed that the next bounce takes a share of.
    double launchVy = 0;
    double lastTouchMs = kNaN;
    int frames = 0;
    int lastTouchFrame = 0;
    bool hasTouched = false;
};

}  // namespace quorin
