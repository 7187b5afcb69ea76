#include "game/world/ApartLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ApartLogic::construct(const Ref<DisplayObject>& /*d*/, double /*xp*/, double /*yp*/, double /*floorY*/,
                           const std::vector<Ref<DisplayObject>>& /*arr*/, int /*apartType*/, int /*alType*/,
                           double /*modifyAL*/) {
    notBuilt("ApartLogic::construct");
}

void ApartLogic::start() {
    notBuilt("ApartLogic::start");
}

}  // namespace quorin
