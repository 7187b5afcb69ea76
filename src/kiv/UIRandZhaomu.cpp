/*
 * Keeps the altar's shared instance in a static reference, which `getInstance` reaches through
 * `Util::managedInstance`.
 */
#include "kiv/UIRandZhaomu.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIRandZhaomu> UIRandZhaomu::instance;

Ref<UIRandZhaomu> UIRandZhaomu::getInstance() {
    return Util::managedInstance(instance);
}

Value UIRandZhaomu::start(const Function&) {
    notBuilt("UIRandZhaomu::start");
    return {};
}

}  // namespace quorin
