#include "movie/clip/ZClip.h"

#include "runtime/Guard.h"

namespace quorin {

std::vector<Ref<ZClip>> ZClip::memoryDebugCatch() {
    notBuilt("ZClip::memoryDebugCatch");
    return {};
}

Value ZClip::mcObj() const {
    notBuilt("ZClip::mcObj");
    return {};
}

void ZClip::pause(bool) {
    notBuilt("ZClip::pause");
}

bool ZClip::isPause() const {
    notBuilt("ZClip::isPause");
    return false;
}

}  // namespace quorin
