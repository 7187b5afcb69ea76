#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

/// "#rrggbb" as 0xRRGGBB. Throws for any other text.
uint32_t parseHexColor(std::string_view text);

}  // namespace quorin
