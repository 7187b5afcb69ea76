#pragma once

#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class ModelAI;

/// "Zuandi", burrowing: steers a burrowed fighter under its target and makes it surface there.
class ZuandiAI : public Object {
public:
    void construct(const Ref<ModelAI>& mai, const Ref<BasicPerson>& bp);
    void check();

    Ref<ModelAI> mai;
    Ref<BasicPerson> bp;
    /// How near it comes before it surfaces.
    double minFar = kNaN;

private:
    void surface();
};

}  // namespace quorin
