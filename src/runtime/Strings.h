#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

/// Operations on text. Text is UTF-8 that may also carry NUL and lone surrogates; every length and position
/// here counts UTF-16 units, as players, designers and the server do.
namespace quorin::text {

inline constexpr int kToEnd = std::numeric_limits<int>::max();

/// Reads the character at byte `offset` and moves past it. A byte that starts none reads as U+FFFD.
char32_t nextCodePoint(std::string_view text, size_t& offset);
/// Appends a character; a low surrogate after a high one joins it.
void appendCodePoint(std::string& text, char32_t codePoint);
/// `text += tail`, but the halves of a surrogate pair that meet become one character.
void append(std::string& text, std::string_view tail);
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view units);

int length(std::string_view text);
/// The unit at `index` as a text, or "" outside the text.
std::string charAt(std::string_view text, int index);
/// The unit at `index`, or -1 outside the text.
int charCodeAt(std::string_view text, int index);
/// From `start` up to `end`. Both are clamped to the text, and swapped when reversed.
std::string substring(std::string_view text, int start, int end = kToEnd);
/// From `start` up to `end`; negative positions count from the end.
std::string slice(std::string_view text, int start, int end = kToEnd);
/// `count` units from `start`, which counts from the end when negative.
std::string substr(std::string_view text, int start, int count = kToEnd);
/// -1 when absent.
int indexOf(std::string_view text, std::string_view part, int from = 0);
int lastIndexOf(std::string_view text, std::string_view part, int from = kToEnd);
/// Orders by units: negative, 0 or positive.
int compare(std::string_view a, std::string_view b);

inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
/// What precedes the first `mark`; the whole text when there is none.
std::string before(std::string_view text, std::string_view mark);
std::string beforeLast(std::string_view text, std::string_view mark);
/// What follows the first `mark`; the whole text when there is none.
std::string after(std::string_view text, std::string_view mark);
std::string afterLast(std::string_view text, std::string_view mark);

/// Keeps empty pieces, so the empty text gives one. An empty separator gives the single units.
std::vector<std::string> split(std::string_view text, std::string_view separator);
/// Piece number `index` of `split`, or "" when there are fewer.
std::string piece(std::string_view text, std::string_view separator, size_t index);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
std::string replaceFirst(std::string_view text, std::string_view part, std::string_view replacement);
std::string replaceAll(std::string_view text, std::string_view part, std::string_view replacement);

/// Without the blanks, tabs, carriage returns, line feeds and form feeds around it.
std::string trim(std::string_view text);
std::string_view trimmedView(std::string_view text);
/// These two change the letters A to Z only.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

}  // namespace quorin::text
