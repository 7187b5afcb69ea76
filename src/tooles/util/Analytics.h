#pragma once

namespace quorin::Util {

/// Tells the analytics SDK of the role that has just been entered.
void openAnalyticsAccount();

}  // namespace quorin::Util
