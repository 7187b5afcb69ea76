#include "game/effect/ZDisplacementMapEffect.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<ZDisplacementMapEffect> ZDisplacementMapEffect::instance;

Ref<ZDisplacementMapEffect> ZDisplacementMapEffect::getInstance() {
    return Util::managedInstance(instance);
}

void ZDisplacementMapEffect::show(std::optional<Point>, double, double, double) {
    notBuilt("ZDisplacementMapEffect::show");
}

}  // namespace quorin
