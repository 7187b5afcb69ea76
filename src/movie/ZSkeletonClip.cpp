#include "movie/ZSkeletonClip.h"

#include "runtime/Guard.h"

namespace quorin {

void ZSkeletonClip::construct(const Value&, std::string_view) {
    notBuilt("ZSkeletonClip::construct");
}

}  // namespace quorin
