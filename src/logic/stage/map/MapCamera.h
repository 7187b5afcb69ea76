#pragma once

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

class ShowMapLogic;

/// Places the world map's clip so that a map point lies at the centre of the screen, never showing a gap
/// at its left or top edge; it jumps there or eases toward it a share of the way each frame.
class MapCamera : public Object, public Animatable {
public:
    void construct(ShowMapLogic* sml);
    void dispose() override;

    void cameraTo(double x, double y, double speed = 1);
    void advanceTime(double time) override;

    double tox = 0;
    double toy = 0;
    double speed = 1;
    /// An eased move ends when the clip is closer than this to its goal on both axes.
    double minNum = 3;

private:
    Weak<ShowMapLogic> sml_;
};

}  // namespace quorin
