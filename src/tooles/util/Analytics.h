#pragma once

#include <vector>

#include "runtime/Value.h"

/// Reports what the player does to the analytics SDK and the channel's store SDK, which both lie behind the
/// launcher. Where either is missing, nothing happens.
namespace quorin::Util {

/// The analytics SDK's account of the role that was last entered.
extern Value analyticsAccount;

/// The bridge to the store SDK, or null.
Value getSDK();
/// Calls `operation` on the analytics part that the launcher's `accessor` gives. Null when it fails.
Value sdkSave(Key accessor, Key operation, const std::vector<Value>& args = {});
/// Reports a game event, unless this is a demo build. Never throws.
void saveSDK(Key name, const Value& obj = nullptr);
/// Tells the analytics SDK of the role that has just been entered.
void openAnalyticsAccount();

}  // namespace quorin::Util
