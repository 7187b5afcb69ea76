#include "tooles/util/Lifecycle.h"

#include "runtime/Guard.h"

namespace quorin::Util {

void addTurnStageDispose(const Value&) {
    notBuilt("Util::addTurnStageDispose");
}

void removeTurnStageDispose(const Value&) {
    notBuilt("Util::removeTurnStageDispose");
}

}  // namespace quorin::Util
