#pragma once

#include <string>
#include <vector>

#include "game/text/RichMarkup.h"

namespace quorin {

/// The paginator: cuts a rich text into texts that each fit a box. The elements that are open at the end of a
/// page are closed there and opened again on the next, so every page stands by itself.
class HtmlPage : public Object {
public:
    /// The pages in order; none for a text with nothing to show.
    static std::vector<std::string> getTextFieldPageArr(std::string_view text, const PageStyle& style);
};

}  // namespace quorin
