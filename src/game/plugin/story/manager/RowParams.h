#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/Number.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"
#include "runtime/Value.h"

// The three tests of a story row's parsed params, and the small readers of its texts that the effect
// facets share. A bare key holds null: it is present but not set.

namespace quorin {
class ShowMapLogic;
}

namespace quorin::story {

/// The world map while it is shown, else null.
Ref<ShowMapLogic> shownMap();
/// A world-map coordinate, or the x (or y) of the map icon that the text names; NaN for neither.
double mapPlace(const ShowMapLogic& map, const Value& cell, bool isX);

/// The key is there, with or without a value.
inline bool present(const Value& p, Key key) {
    return p.isRecord() && p.has(key);
}

/// The key has a value.
inline bool isSet(const Value& p, Key key) {
    if (!p.isRecord()) return false;
    const Value value = p.opt(key);
    return value.isNumber() || (value.isText() && !value.str().empty());
}

/// The key's value, or the empty text.
inline std::string valueOf(const Value& p, Key key) {
    return isSet(p, key) ? p.opt(key).str() : std::string();
}

/// The key's value compared with a word; false for a bare or missing key.
inline bool is(const Value& p, Key key, std::string_view word) {
    return isSet(p, key) && p.opt(key).str() == word;
}

/// The number that a text stands for, when it is one.
inline std::optional<double> numberIn(std::string_view text) {
    const std::string trimmed = text::trim(text);
    if (trimmed.empty()) return std::nullopt;
    const double n = toNumber(trimmed);
    if (isNaN(n)) return std::nullopt;
    return n;
}

inline std::optional<double> numberIn(const std::string& text) {
    return numberIn(std::string_view(text));
}

inline std::optional<double> numberIn(const Value& value) {
    if (value.isNumber()) return isNaN(value.toNumber()) ? std::nullopt : std::optional(value.toNumber());
    if (!value.isText()) return std::nullopt;
    return numberIn(std::string_view(value.str()));
}

/// The key's value as a number, or `fallback` when it is not set or no number.
inline double numberOf(const Value& p, Key key, double fallback) {
    const auto n = isSet(p, key) ? numberIn(p.opt(key)) : std::nullopt;
    return n ? *n : fallback;
}

/// The text split at its first colon, when that colon comes after the first character.
inline std::pair<std::string, std::optional<std::string>> splitAtColon(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return {std::string(text), std::nullopt};
    return {std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
}

/// An unset column: absent, or an empty cell.
inline bool isUnset(const Value& cell) {
    return cell.isAbsent() || (cell.isText() && cell.str().empty());
}

/// The delay word of a row that waits for its action to end.
inline constexpr std::string_view kDone = "完成";

/// Designer switches: "是" or "true" is on.
inline bool isYes(std::string_view word) {
    return word == "是" || word == "true";
}

}  // namespace quorin::story
