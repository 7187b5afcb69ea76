#include "logic/guide/SLCYD.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<SLCYD> SLCYD::instance;

Ref<SLCYD> SLCYD::getInstance() {
    if (!instance) instance = make<SLCYD>();
    return instance;
}

Value SLCYD::show() {
    notBuilt("SLCYD::show");
    return {};
}

}  // namespace quorin
