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

void CheckFloorY::updateX(bool) {
    notBuilt("CheckFloorY::updateX");
}

void CheckFloorY::updateY(const Value&, double, bool) {
    notBuilt("CheckFloorY::updateY");
}

}  // namespace quorin
