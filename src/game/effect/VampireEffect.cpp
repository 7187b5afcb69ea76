#include "game/effect/VampireEffect.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<VampireEffect> VampireEffect::instance;

Ref<VampireEffect> VampireEffect::getInstance() {
    if (!instance) instance = make<VampireEffect>();
    return instance;
}

void VampireEffect::start(const Value&, const MaybeText&, int, double, double, int, double, double,
                          const std::string&, const MaybeText&) {
    notBuilt("VampireEffect::start");
}

}  // namespace quorin
