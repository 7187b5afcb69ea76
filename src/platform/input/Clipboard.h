#pragma once

#include <string>

/// The system's clipboard. Without a window on screen it is the program's own.
namespace quorin::Clipboard {

/// Empty when it holds no text.
std::string text();
/// Replaces all that it holds. Throws when the system refuses.
void setText(const std::string& text);

}  // namespace quorin::Clipboard
