#pragma once

#include <string>
#include <string_view>

#include "runtime/Ref.h"

namespace quorin {

class Sprite;

/// Converts between simplified (CN) and traditional (TW) Chinese, one character at a time and without regard
/// to words. What the table does not hold stays, and the length never changes.
class ZHCharTrans {
public:
    static std::string CNToTW(std::string_view chat);
    /// Also changes a few everyday simplified characters (猛 to 勐, 呼 to 唿), so a word filter must test the
    /// text as it was typed too.
    static std::string TWToCN(std::string_view chat);

    /// These two convert the text fields among the container's children; with `isDeep`, those at any depth.
    static void CNToTWForContainer(const Ref<Sprite>& container, bool isDeep);
    static void TWToCNForContainer(const Ref<Sprite>& container, bool isDeep);
};

}  // namespace quorin
