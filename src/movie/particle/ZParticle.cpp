#include "movie/particle/ZParticle.h"

#include "runtime/Guard.h"

namespace quorin {

bool ZParticle::start(const Value& record, const Ref<ZClip>&) {
    notBuilt("ZParticle::start");
    pobj = record;
    return true;
}

void ZParticle::addStart(const Value&, const Ref<ZClip>&) {
    notBuilt("ZParticle::addStart");
}

}  // namespace quorin
