#include "logic/arena/PartnerArena2.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<PartnerArena2> PartnerArena2::instance;

Ref<PartnerArena2> PartnerArena2::getInstance() {
    if (!instance) instance = make<PartnerArena2>();
    return instance;
}

Value PartnerArena2::start() {
    notBuilt("PartnerArena2::start");
    return {};
}

}  // namespace quorin
