#include "logic/stage/ParseMosterLogic.h"

#include "runtime/Guard.h"

namespace quorin {

bool ParseMosterLogic::isClearMoster() {
    notBuilt("ParseMosterLogic::isClearMoster");
    return false;
}

}  // namespace quorin
