#include "logic/guide/UseZHSYD.h"

#include "runtime/Guard.h"

namespace quorin {

void UseZHSYD::construct() {
    notBuilt("UseZHSYD::construct");
}

}  // namespace quorin
