#pragma once

#include <string_view>

#include "runtime/Function.h"

namespace quorin {

/// A developer's timing loader: reads one clip library and one picture from the writable copy of the
/// resources, and logs how long each step takes.
class ZLoadZMC {
public:
    /// Calls `retFun(library)` once every step is timed; nothing when the library is missing.
    static void load(std::string_view name, std::string_view dir, const Function& retFun);
    /// Prints a line and hands it to `debugLogFun`.
    static void log(std::string_view str, int type = 0);

    /// (text, type): hears every timing line.
    static inline Function debugLogFun;
    /// Expands the clip records of a decoded library that are not expanded yet.
    static void expand(const Value& library);
};

}  // namespace quorin
