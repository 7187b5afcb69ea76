#include "movie/particle/ZEmitterSystem.h"

#include "runtime/Guard.h"

namespace quorin {

void ZEmitterSystem::construct(const Value&, std::string_view) {
    notBuilt("ZEmitterSystem::construct");
}

void ZEmitterSystem::start() {
    notBuilt("ZEmitterSystem::start");
}

void ZEmitterSystem::stop() {
    notBuilt("ZEmitterSystem::stop");
}

}  // namespace quorin
