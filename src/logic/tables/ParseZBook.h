#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin {

/// Cuts a book into blocks of pages, and writes the pictures that it carries beside them.
class ParseZBook {
public:
    /// The rows in a block.
    static constexpr int fyNum = 50;

    /// `path` is the file name of the book.
    static void parse(const Value& obj, std::string_view path);
};

}  // namespace quorin
