#include "logic/guide/ZMYD.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ZMYD> ZMYD::instance;

Ref<ZMYD> ZMYD::getInstance() {
    if (!instance) instance = make<ZMYD>();
    return instance;
}

Value ZMYD::show() {
    notBuilt("ZMYD::show");
    return {};
}

}  // namespace quorin
