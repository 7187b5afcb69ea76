#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

/// The path of `name` inside `folder`. Every name from outside (a server's file list, an archive's entry,
/// a peer's push) goes through here. "/" and "\" both separate, and leading ones are dropped. Throws for a
/// name that has a ".." piece or a NUL, or that names the folder itself.
std::string joinSafely(std::string_view folder, std::string_view name);
/// `joinSafely`, giving none instead of throwing.
std::optional<std::string> tryJoinSafely(std::string_view folder, std::string_view name);

/// Any text, such as a typed user name, as one file name that leaves room for an extension. Ordinary names
/// stay as they are, and different names stay different.
std::string encodeFileName(std::string_view name);

}  // namespace quorin
