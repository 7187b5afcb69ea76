#include "game/effect/ZBookEffect.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ZBookEffect> ZBookEffect::instance;

Ref<ZBookEffect> ZBookEffect::getInstance() {
    if (!instance) instance = make<ZBookEffect>();
    return instance;
}

bool ZBookEffect::start(const Function&, const Ref<DisplayObject>&, double, double) {
    notBuilt("ZBookEffect::start");
    return false;
}

}  // namespace quorin
