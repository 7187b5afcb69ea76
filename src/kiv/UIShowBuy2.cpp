/*
 * Keeps one shared shop object, which getInstance obtains through Util::managedInstance; show
 * returns an empty Value without reading its four arguments.
 */
#include "kiv/UIShowBuy2.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowBuy2> UIShowBuy2::instance;

Ref<UIShowBuy2> UIShowBuy2::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowBuy2::show(const Value&, const Value&, const Function&, const Value&) {
    notBuilt("UIShowBuy2::show");
    return {};
}

}  // namespace quorin
