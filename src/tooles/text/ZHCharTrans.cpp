#include "tooles/text/ZHCharTrans.h"

#include "platform/display/Sprite.h"
#include "platform/font/TextField.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

// The columns `CN` and `TW`: the characters at one position form a pair. The last 21 pairs serve the
// simplified characters that stand for several traditional ones.
#include "tooles/text/CharacterPairs.inc"

static_assert(sizeof CN == sizeof TW);

/// A character that stands twice in `from` goes by its first pair.
std::string convert(std::string_view chat, std::u16string_view from, std::u16string_view to) {
    std::u16string units = text::toUtf16(chat);
    for (char16_t& unit : units) {
        if (const size_t pair = from.find(unit); pair != from.npos) unit = to[pair];
    }
    return text::fromUtf16(units);
}

void convertFields(const Sprite& container, bool isDeep, std::string (*convertText)(std::string_view)) {
    for (int i = 0; i < container.numChildren(); ++i) {
        const auto child = container.getChildAt(i);
        if (const auto field = child.as<TextField>()) {
            field->setText(convertText(field->text()));
        } else if (const auto nested = child.as<Sprite>(); nested && isDeep) {
            convertFields(*nested, isDeep, convertText);
        }
    }
}

}  // namespace

std::string ZHCharTrans::CNToTW(std::string_view chat) {
    return convert(chat, CN, TW);
}

std::string ZHCharTrans::TWToCN(std::string_view chat) {
    return convert(chat, TW, CN);
}

void ZHCharTrans::CNToTWForContainer(const Ref<Sprite>& container, bool isDeep) {
    convertFields(*container, isDeep, CNToTW);
}

void ZHCharTrans::TWToCNForContainer(const Ref<Sprite>& container, bool isDeep) {
    convertFields(*container, isDeep, TWToCN);
}

}  // namespace quorin
