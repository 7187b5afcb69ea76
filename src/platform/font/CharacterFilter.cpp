/*
 * Reads a pattern from left to right into a list of ranges, and tests a character by letting the
 * last range that holds it decide; a character in none gets the default set by a leading "^".
 */
#include "platform/font/CharacterFilter.h"

#include "runtime/Strings.h"

namespace quorin {

CharacterFilter::CharacterFilter(std::string_view pattern) : acceptsOthers_(pattern.starts_with('^')) {
    size_t offset = 0;
    const auto take = [&] {
        // A backslash that ends the pattern stands for itself.
        if (pattern[offset] == '\\' && offset + 1 < pattern.size()) ++offset;
        return text::nextCodePoint(pattern, offset);
    };

    bool isAccepted = true;
    while (offset < pattern.size()) {
        if (pattern[offset] == '^') {
            isAccepted = !isAccepted;
            ++offset;
            continue;
        }
        const char32_t first = take();
        // A hyphen needs a character after it to make a range, so "a-" lists "a" and "-".
        const bool isRange = offset + 1 < pattern.size() && pattern[offset] == '-';
        offset += isRange;
        ranges_.push_back({first, isRange ? take() : first, isAccepted});
    }
}

bool CharacterFilter::accepts(char32_t code) const {
    bool isAccepted = acceptsOthers_;
    for (const Range& range : ranges_) {
        if (code >= range.first && code <= range.last) isAccepted = range.isAccepted;
    }
    return isAccepted;
}

}  // namespace quorin
