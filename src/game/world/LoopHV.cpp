#include "game/world/LoopHV.h"

#include "runtime/Guard.h"

namespace quorin {

void LoopHV::construct(const Ref<DisplayObject>&, bool) {
    notBuilt("LoopHV::construct");
}

}  // namespace quorin
