#pragma once

#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class ModelAI;

/// Takes a fleeing fighter off the stage, and reports the escape.
class RunAwayAI : public Object {
public:
    void construct(const Ref<ModelAI>& mai, const Ref<BasicPerson>& bp);
    void check();

    Ref<ModelAI> mai;
    Ref<BasicPerson> bp;
    /// How near a foe ahead may be before it changes lanes.
    double minFar = kNaN;
    /// Wall-clock ms at which a flying escapee starts to climb.
    double randUpTime = kNaN;

private:
    void succeed();
    bool isDone_ = false;
};

}  // namespace quorin
