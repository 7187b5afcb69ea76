#include "logic/guide/QHYD.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<QHYD> QHYD::instance;

Ref<QHYD> QHYD::getInstance() {
    if (!instance) instance = make<QHYD>();
    return instance;
}

Value QHYD::show() {
    notBuilt("QHYD::show");
    return {};
}

}  // namespace quorin
