#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// JSON text to `Value`s and back. NUL and lone surrogates survive both ways.
namespace quorin::json {

/// UTF-16 units from `first` to `last`, both included. The default holds none.
struct UnitRange {
    bool contains(char32_t unit) const { return unit >= first && unit <= last; }

    char16_t first = 0xFFFF;
    char16_t last = 0;
};

/// The one value that the whole text holds; a byte-order mark is skipped. Of a key that stands twice, the
/// last value counts. Throws an `Error` that names the fault and its place.
Value parse(std::string_view text);

/// Compact text. NaN and infinity become null, a date its time, XML its markup. What JSON cannot carry
/// (undefined, bytes, functions, engine objects) is left out of a record and is null elsewhere.
/// Units in `escaped` are written as \uXXXX; a surrogate pair is escaped whole when either half lies in it.
/// Throws for a value that holds itself.
std::string stringify(const Value& value, UnitRange escaped = {});

}  // namespace quorin::json
