#pragma once

#include <string>

#include "runtime/Error.h"

namespace quorin::test {

/// The text of the `Error` that `work` throws, or "no error".
template <class Work>
std::string faultOf(Work work) {
    try {
        work();
        return "no error";
    } catch (const Error& error) {
        return error.what();
    }
}

inline std::string repeated(std::string_view piece, int times) {
    std::string whole;
    while (times-- > 0) whole += piece;
    return whole;
}

}  // namespace quorin::test
