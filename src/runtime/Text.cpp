/*
 * Allocates and frees the character blocks that Text shares, and lets fmt print a Key.
 */
#include "runtime/Text.h"

#include <algorithm>
#include <new>

#include "runtime/Error.h"

namespace quorin {

TextData* TextData::create(std::string_view head, std::string_view tail, uint32_t hash) {
    constexpr size_t kLongestText = size_t{1} << 30;
    const size_t size = head.size() + tail.size();
    // The limit also keeps the size within the uint32_t that the header stores.
    if (size > kLongestText) fail("a text of {} bytes is too long", size);

    auto* text = new (::operator new(sizeof(TextData) + size)) TextData(static_cast<uint32_t>(size), hash);
    std::copy(tail.begin(), tail.end(),
              std::copy(head.begin(), head.end(), reinterpret_cast<char*>(text + 1)));
    return text;
}

void TextData::lastReferenceGone() {
    // The class's own operator delete returns the block by address alone, since it is larger than
    // sizeof(TextData).
    delete this;
}

}  // namespace quorin

fmt::format_context::iterator fmt::formatter<quorin::Key>::format(quorin::Key key,
                                                                  format_context& context) const {
    return std::copy_n(key.data(), key.size(), context.out());
}
