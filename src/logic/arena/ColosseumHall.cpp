/*
 * Holds the one shared ColosseumHall, which getInstance makes on first use and hands out again
 * while instance stays set.
 */
#include "logic/arena/ColosseumHall.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ColosseumHall> ColosseumHall::instance;

Ref<ColosseumHall> ColosseumHall::getInstance() {
    if (!instance) instance = make<ColosseumHall>();
    return instance;
}

void ColosseumHall::construct() {
    notBuilt("ColosseumHall::construct");
}

void ColosseumHall::userDie() {
    notBuilt("ColosseumHall::userDie");
}

}  // namespace quorin
