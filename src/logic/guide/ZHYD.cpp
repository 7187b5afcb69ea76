#include "logic/guide/ZHYD.h"

#include "runtime/Guard.h"

namespace quorin {

void ZHYD::construct() {
    notBuilt("ZHYD::construct");
}

}  // namespace quorin
