/*
 * Passes the name of the called method to notBuilt and ignores the arguments.
 */
#include "game/effect/ApartLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ApartLogic::construct(const Ref<ZClip>&, double, double, double, int, int, double) {
    notBuilt("ApartLogic::construct");
}

void ApartLogic::start() {
    notBuilt("ApartLogic::start");
}

}  // namespace quorin
