#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin::Util {

/// A whole parameter string that begins so names an entry of the shared configuration table.
inline constexpr std::string_view kPeizhiPrefix = "配置:";

/// Parses a designer's parameter string, such as "time:500;吸血", into a new record. Values stay texts, as
/// written; a flag is a key that holds null; of a repeated key the first counts. Null for an absent `str` or
/// an unknown configuration entry.
Value formatParams(const Value& str, std::string_view d_s = ";");

/// The text of the configuration (peizhi) entry that `dape` names.
MaybeText getPeizhi(std::string_view dape);

/// Completion: each call gives the next key of `o` that begins with `str`, round and round.
MaybeText checkParameterObj(const Value& o, std::string_view str);

}  // namespace quorin::Util
