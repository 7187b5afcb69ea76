#include "logic/guide/MAPYD.h"

#include "runtime/Guard.h"

namespace quorin {

void MAPYD::construct() {
    notBuilt("MAPYD::construct");
}

}  // namespace quorin
