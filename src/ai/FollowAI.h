#pragma once

#include "ai/ModelAI.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class Event;
class ModelAI;

/// Walks the fighter to a named ally, and has it join the ally's blows on breakable scene objects.
class FollowAI : public Object {
public:
    void construct(const Ref<ModelAI>& mai, const Ref<BasicPerson>& bp);
    /// Follows that ally for that row.
    void setFollow(const ai::RowPtr& eo, const Ref<BasicPerson>& follow);
    /// True when it steered the fighter this tick.
    bool check();
    void dispose() override;

    Ref<ModelAI> mai;
    Ref<BasicPerson> bp;
    Ref<BasicPerson> follow;
    ai::RowPtr eo;
    double minFar = kNaN;
    /// The scene area that the ally last hit {x, x2, disable}, and when.
    Value awo;
    double awt = kNaN;

private:
    void attackWorldHandle(const Event& event);
    bool areaStep();
    bool pitStep();
    void stopFollowing();
};

}  // namespace quorin
