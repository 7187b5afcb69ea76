#include "platform/font/StyledText.h"

#include "runtime/Strings.h"

#include <algorithm>

namespace quorin {
namespace {

/// Texts go back and forth among a few formats; looking further back than this is not worth its time.
constexpr ptrdiff_t kFormatsSearched = 16;

}  // namespace

void StyledText::append(std::string_view text, const TextFormat& format) {
    replace(length(), length(), text, format);
}

void StyledText::replace(int begin, int end, std::string_view text, const TextFormat& format) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    std::u16string fresh = text::toUtf16(text::replaceAll(text, "\r\n", "\n"));
    std::ranges::replace(fresh, u'\r', u'\n');

    units_.replace(begin, end - begin, fresh);
    formatOf_.erase(formatOf_.begin() + begin, formatOf_.begin() + end);
    if (fresh.empty()) return;

    const auto recent = formats_.end() - std::min(std::ssize(formats_), kFormatsSearched);
    const size_t index = std::find(recent, formats_.end(), format) - formats_.begin();
    if (index == formats_.size()) formats_.push_back(format);
    formatOf_.insert(formatOf_.begin() + begin, fresh.size(), static_cast<uint32_t>(index));
}

}  // namespace quorin
