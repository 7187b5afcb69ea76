#pragma once

namespace quorin {

/// A space that may hang over the end of a line.
constexpr bool isBreakingSpace(char32_t code) {
    return code == ' ' || code == '\t' || code == 0x200B;
}

/// An accent or the like, which belongs to the character before it.
bool isCombining(char32_t code);

/// Whether a line may end between two characters: between Latin words, and anywhere in Chinese except
/// before closing and after opening punctuation.
bool canBreakBetween(char32_t before, char32_t after);

}  // namespace quorin
