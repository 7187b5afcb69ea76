#include "logic/service/SoulExchange.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<SoulExchange> SoulExchange::instance;

Ref<SoulExchange> SoulExchange::getInstance() {
    if (!instance) instance = make<SoulExchange>();
    return instance;
}

Value SoulExchange::start() {
    notBuilt("SoulExchange::start");
    return {};
}

}  // namespace quorin
