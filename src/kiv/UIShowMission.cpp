/*
 * Keeps one shared mission object, which getInstance obtains through Util::managedInstance; show
 * returns an empty Value and reads neither argument.
 */
#include "kiv/UIShowMission.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowMission> UIShowMission::instance;

Ref<UIShowMission> UIShowMission::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowMission::show(const Value&, const Value&) {
    notBuilt("UIShowMission::show");
    return {};
}

}  // namespace quorin
