#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>

namespace quorin {

/// What the engine throws: bad data, a missing member, a null reference. Guards catch and log it.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failWith(fmt::string_view format, fmt::format_args args);

/// Throws an `Error` with a formatted message.
template <class... Parts>
[[noreturn]] void fail(fmt::format_string<Parts...> format, Parts&&... parts) {
    failWith(format, fmt::make_format_args(parts...));
}

}  // namespace quorin
