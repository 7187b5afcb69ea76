#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "source/Node.h"

namespace quorin::pack {

/// Works out what stands inside `$(...)`: arithmetic on numbers and names, or a colour's name plus or minus
/// the per cent by which it is lightened or darkened. Complaints name the place of `where`.
std::string evaluate(std::string_view formula, const std::function<Node(const std::string&)>& valueOf,
                     const Node& where);

/// The name that `text` starts with: a letter, then letters and digits. Empty when there is none.
std::string_view leadingName(std::string_view text);

}  // namespace quorin::pack
