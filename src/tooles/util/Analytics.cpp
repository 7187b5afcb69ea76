#include "tooles/util/Analytics.h"

#include "runtime/Guard.h"

namespace quorin::Util {

void openAnalyticsAccount() {
    notBuilt("Util::openAnalyticsAccount");
}

}  // namespace quorin::Util
