#include "movie/FollowTileX.h"

#include "runtime/Guard.h"

namespace quorin {

void FollowTileX::construct(const Ref<ZClip>&, const Value& record, const Ref<ZClip>&) {
    notBuilt("FollowTileX::construct");
    p = record;
}

void FollowTileX::flushMove() {
    notBuilt("FollowTileX::flushMove");
}

void FollowTileX::delayDispose() {
    notBuilt("FollowTileX::delayDispose");
}

}  // namespace quorin
