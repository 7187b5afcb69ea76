#include "game/world/CheckFloorY.h"

#include "runtime/Guard.h"

namespace quorin {

void CheckFloorY::construct(const Ref<ZGameSprite>&) {
    notBuilt("CheckFloorY::construct");
}

void CheckFloorY::check(bool, bool) {
    notBuilt("CheckFloorY::check");
}

void CheckFloorY::fall(const Value&) {
    notBuilt("CheckFloorY::fall");
}

}  // namespace quorin
