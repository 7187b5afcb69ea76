#include "tooles/util/WorkerBridge.h"

#include "runtime/Guard.h"

namespace quorin::Util {

void getWorkerObject(const Value&, const Function&, const Value&, bool) {
    notBuilt("Util::getWorkerObject");
}

}  // namespace quorin::Util
