/*
 * Keeps one shared reader, which getInstance obtains through Util::managedInstance; show returns
 * an empty Value without reading its argument.
 */
#include "kiv/UIShowBook.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowBook> UIShowBook::instance;

Ref<UIShowBook> UIShowBook::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowBook::show(const Value&) {
    notBuilt("UIShowBook::show");
    return {};
}

}  // namespace quorin
