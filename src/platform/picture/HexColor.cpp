/*
 * Parses colour text, stopping at the first character that is no hex digit: "#12g456" ends early
 * and so throws.
 */
#include "platform/picture/HexColor.h"

#include <charconv>

#include "runtime/Error.h"

namespace quorin {

uint32_t parseHexColor(std::string_view text) {
    uint32_t color = 0;
    const char* const end = text.data() + text.size();
    if (text.size() != 7 || text[0] != '#' || std::from_chars(text.data() + 1, end, color, 16).ptr != end) {
        fail("\"{}\" is no colour of the form #rrggbb", text);
    }
    return color;
}

}  // namespace quorin
