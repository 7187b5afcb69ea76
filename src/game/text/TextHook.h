#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace quorin {

/// A call that rich text makes to its owner, written as "show('a',3)" or as a bare name.
struct TextHook {
    /// Arguments stay texts, and are not trimmed: only one that begins with a quote loses its quotes.
    static TextHook parse(std::string_view value);

    /// Calls the function of that name in `scriptObj`, with `first` before the arguments when that is
    /// present, and when that call fails with the arguments alone. A function that is missing or fails is
    /// passed over.
    void call(const Value& scriptObj, const Value& first = {}) const;

    std::string name;
    std::vector<Value> argas;
};

}  // namespace quorin
