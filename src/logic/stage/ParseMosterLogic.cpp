/*
 * Each call here reports its own name through notBuilt; isClearMoster then answers false and
 * jiesuan null, so callers get no settlement record.
 */
#include "logic/stage/ParseMosterLogic.h"

#include "runtime/Guard.h"

namespace quorin {

bool ParseMosterLogic::isClearMoster() {
    notBuilt("ParseMosterLogic::isClearMoster");
    return false;
}

Value ParseMosterLogic::jiesuan(bool, int) {
    notBuilt("ParseMosterLogic::jiesuan");
    return nullptr;
}

void ParseMosterLogic::fightFinEnd() {
    notBuilt("ParseMosterLogic::fightFinEnd");
}

void ParseMosterLogic::chetui() {
    notBuilt("ParseMosterLogic::chetui");
}

}  // namespace quorin
