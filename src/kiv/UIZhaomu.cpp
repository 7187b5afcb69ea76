/*
 * Hands out one shared instance through Util::managedInstance; start reads neither argument and
 * returns an empty Value.
 */
#include "kiv/UIZhaomu.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIZhaomu> UIZhaomu::instance;

Ref<UIZhaomu> UIZhaomu::getInstance() {
    return Util::managedInstance(instance);
}

Value UIZhaomu::start(const Function&, const Value&) {
    notBuilt("UIZhaomu::start");
    return {};
}

}  // namespace quorin
