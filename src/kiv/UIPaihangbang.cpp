#include "kiv/UIPaihangbang.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIPaihangbang> UIPaihangbang::instance;

Ref<UIPaihangbang> UIPaihangbang::getInstance() {
    return Util::managedInstance(instance);
}

Value UIPaihangbang::show() {
    notBuilt("UIPaihangbang::show");
    return {};
}

}  // namespace quorin
