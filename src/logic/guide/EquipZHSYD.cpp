#include "logic/guide/EquipZHSYD.h"

#include "runtime/Guard.h"

namespace quorin {

void EquipZHSYD::construct() {
    notBuilt("EquipZHSYD::construct");
}

}  // namespace quorin
