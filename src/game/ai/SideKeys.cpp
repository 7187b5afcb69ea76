/*
 * Turns a choice of side into key calls on the fighter, releasing one key before pressing the
 * other.
 */
#include "game/ai/SideKeys.h"

#include "game/fighter/BasicPerson.h"

namespace quorin::ai {

void pressSide(BasicPerson& bp, bool right) {
    if (right) {
        bp.key_left(false);
        bp.key_right(true);
    } else {
        bp.key_right(false);
        bp.key_left(true);
    }
}

void releaseSides(BasicPerson& bp) {
    bp.key_left(false);
    bp.key_right(false);
}

}  // namespace quorin::ai
