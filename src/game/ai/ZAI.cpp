#include "game/ai/ZAI.h"

#include "runtime/Guard.h"

namespace quorin {

void ZAI::start() {
    notBuilt("ZAI::start");
}

void ZAI::setIsFindTarget(bool) {
    notBuilt("ZAI::setIsFindTarget");
}

}  // namespace quorin
