#pragma once

#include <string_view>

namespace quorin {

/// An easing curve: from the share of the time that has passed, 0 to 1, to the share of the way.
using Transition = double (*)(double ratio);

/// The curve that designer data calls `name`, or null. The names are "linear"; "easeIn", "easeOut" and
/// "easeInOut", which are cubic; and those three followed by "Sine", "Back", "Bounce" or "Elastic".
Transition findTransition(std::string_view name);

}  // namespace quorin
