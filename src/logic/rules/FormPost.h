#pragma once

#include <string>
#include <vector>

#include "runtime/Function.h"

namespace quorin::GameUtil {

/// Posts the record `variables` as a form, the way a channel validates a login, and calls
/// `retFun(reply text, argas...)`. A request that fails is logged and never calls back.
void sdkLoginDebug(const std::string& url, const Value& variables, const Function& retFun,
                   const std::vector<Value>& argas = {}, bool isAddHeader = true);

}  // namespace quorin::GameUtil
