#include "game/ui/ZMosterHP.h"

#include "runtime/Guard.h"

namespace quorin {

void ZMosterHP::construct(const Ref<ZGameSprite>&) {
    notBuilt("ZMosterHP::construct");
}

void ZMosterHP::flush() {
    notBuilt("ZMosterHP::flush");
}

}  // namespace quorin
