/*
 * Decides whether a line may end between two characters from those two alone, without a dictionary
 * or any state: spaces and combining marks after the gap rule it out, then there must be a reason
 * to break, and finally the punctuation lists can still forbid it.
 */
#include "platform/font/LineBreaking.h"

#include <string_view>

namespace quorin {
namespace {

constexpr std::u32string_view kNeverFirst =
    U"!%),.:;?]}°’”‰′″℃…—·、。々〉》」』】〕〗ー！％），．：；？］｝～\u00A0";
// The no-break space is in both lists, so it holds on to either neighbour.
constexpr std::u32string_view kNeverLast = U"$([{£¥‘“〈《「『【〔〖＄（［｛￡￥\u00A0";

bool isAmong(std::u32string_view characters, char32_t code) {
    return characters.find(code) != std::u32string_view::npos;
}

/// Of the scripts and signs that are written without spaces.
bool isWide(char32_t code) {
    return (code >= 0x2E80 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFFEF) || code >= 0x1F000;
}

bool isLatinLetter(char32_t code) {
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

}  // namespace

bool isCombining(char32_t code) {
    // Besides accents, these are the variation selectors and the zero width joiner.
    return (code >= 0x300 && code <= 0x36F) || (code >= 0x20D0 && code <= 0x20FF) ||
           (code >= 0xFE00 && code <= 0xFE0F) || code == 0x200D;
}

bool canBreakBetween(char32_t before, char32_t after) {
    // In a run of spaces the only break is after the last one.
    if (isBreakingSpace(after) || isCombining(after)) return false;
    // "well-known" may break after its hyphen, but "-5" may not.
    const bool isGap =
        isBreakingSpace(before) || isWide(before) || isWide(after) || (before == '-' && isLatinLetter(after));
    return isGap && !isAmong(kNeverFirst, after) && !isAmong(kNeverLast, before);
}

}  // namespace quorin
