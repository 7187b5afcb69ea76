#pragma once

#include "runtime/Value.h"

namespace quorin::Util {

/// Appends the items of the second list, which may be missing, to the first.
void appendArr(const Value& srcArr, const Value& more);
inline constexpr auto pushArr = appendArr;
/// The record has at least one key.
bool isObjContent(const Value& o);
/// The area records of a list by their `id`, the first of each; null for a missing list.
Value getAreaObject(const Value& arr);

}  // namespace quorin::Util
