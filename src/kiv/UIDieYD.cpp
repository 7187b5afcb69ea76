#include "kiv/UIDieYD.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIDieYD> UIDieYD::instance;

Ref<UIDieYD> UIDieYD::getInstance() {
    return Util::managedInstance(instance);
}

Value UIDieYD::show() {
    notBuilt("UIDieYD::show");
    return {};
}

}  // namespace quorin
