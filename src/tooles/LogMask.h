#pragma once

#include <string>
#include <string_view>

namespace quorin {

/// A text fit for the log: asterisks stand for passwords, session ids, login codes, tokens and signatures.
/// It finds them as members of JSON, also of JSON inside a JSON text and of JSON that is broken, and as
/// "name=value" in queries and lists. A `code` that is a number is an error number, and stays.
std::string maskSecrets(std::string_view text);

}  // namespace quorin
