#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class RMBasicPerson;
class Tween;

/// A fighter's descent on a thread: it hangs above the scene until `start`, then comes down in a second and
/// drops. A hit while it hangs or descends ends all that at once.
class DownLogic : public Object {
public:
    void construct(const Ref<RMBasicPerson>& bp);
    void start();
    void dispose() override;

    Ref<RMBasicPerson> bp;
    /// The height to come down to; negative is above the floor.
    double maxY = 0;
    Ref<DisplayObject> xian;
    Ref<Tween> t;

private:
    void descended();
    void hitHandle();
    void dropThread();
};

}  // namespace quorin
