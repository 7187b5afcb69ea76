#pragma once

#include <string>
#include <string_view>

namespace quorin {

/// Converts between simplified (CN) and traditional (TW) Chinese, one character at a time and without regard
/// to words. What the table does not hold stays, and the length never changes.
class ZHCharTrans {
public:
    static std::string CNToTW(std::string_view chat);
    /// Also changes a few everyday simplified characters (猛 to 勐, 呼 to 唿), so a word filter must test the
    /// text as it was typed too.
    static std::string TWToCN(std::string_view chat);
};

}  // namespace quorin
