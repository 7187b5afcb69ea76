/*
 * Hands out a command line piece by piece; reading a word removes it, so callers must ask in the
 * order the words stand.
 */
#pragma once

#include <string>
#include <string_view>

#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace quorin::play {

/// A line of a scenario, read from the left.
class Words {
public:
    explicit Words(std::string_view line) : rest_(text::trim(line)) {}

    bool empty() const { return rest_.empty(); }
    const std::string& rest() const { return rest_; }

    std::string word() {
        if (empty()) fail("a word is missing");
        std::string first = text::before(rest_, " ");
        rest_ = text::trim(rest_.substr(first.size()));
        return first;
    }

    double number() {
        const std::string digits = word();
        if (isNaN(toNumber(digits))) fail("\"{}\" is no number", digits);
        return toNumber(digits);
    }

private:
    // Kept trimmed by the constructor and by `word`, so it is empty exactly when no word is left.
    std::string rest_;
};

}  // namespace quorin::play
