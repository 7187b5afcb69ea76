#pragma once

#include "runtime/Function.h"

namespace quorin::GameUtil {

/// Whether a designer's condition holds, such as "等级:10&任务完成:序章|调试模式"; docs/rules.md lists the
/// terms. An absent or empty one gives `defaultRet`. A term named `checkStr` holds as it is. `startMO` is the
/// mission whose deaths count, and `otherInfo` the caller's {warID, difficult}.
bool checkCon(const Value& con, const MaybeText& checkStr = {}, bool defaultRet = true,
              const Value& startMO = {}, const Value& otherInfo = {});
/// The same with its defaults, for calls by name.
Function checkConByName();

}  // namespace quorin::GameUtil
