#include "logic/service/RecoverHP.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<RecoverHP> RecoverHP::instance;

Ref<RecoverHP> RecoverHP::getInstance() {
    if (!instance) instance = make<RecoverHP>();
    return instance;
}

Value RecoverHP::start() {
    notBuilt("RecoverHP::start");
    return {};
}

}  // namespace quorin
