#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

/// What separates the pieces of a name from outside.
enum class Separators {
    /// "/" and "\" alike.
    both,
    /// "/" alone: a "\" is part of a piece's name.
    slash,
};

/// The path of `name` inside `folder`. Every name from outside (a server's file list, an archive's entry,
/// a peer's push) goes through here. Leading separators are dropped. Throws for a name that has a ".."
/// piece or a NUL, or that names the folder itself.
std::string joinSafely(std::string_view folder, std::string_view name,
                       Separators separators = Separators::both);
/// `joinSafely`, giving none instead of throwing.
std::optional<std::string> tryJoinSafely(std::string_view folder, std::string_view name,
                                         Separators separators = Separators::both);

/// Any text, such as a typed user name, as one file name that leaves room for an extension. Ordinary names
/// stay as they are, and different names stay different.
std::string encodeFileName(std::string_view name);

}  // namespace quorin
