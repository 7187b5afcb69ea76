#include "tooles/text/PinYinUtil.h"

#include <vector>

#include "runtime/Strings.h"
#include "runtime/codec/Gbk.h"

namespace quorin {
namespace {

/// A reading, and the characters that are read so.
struct Syllable {
    const char* letters;
    std::u16string_view characters;
};

constexpr Syllable kSyllables[] = {
#include "tooles/text/Syllables.inc"
};

constexpr uint16_t kFirstCode = 0x8140;
constexpr uint16_t kLastCode = 0xFD9B;

/// The syllable of every GBK code from `kFirstCode` to `kLastCode`. A code that the table does not list takes
/// that of the nearest listed one below it, which is how the symbols come by theirs.
std::vector<const char*> buildSpell() {
    std::vector<const char*> spell(kLastCode - kFirstCode + 1);
    for (const Syllable& syllable : kSyllables) {
        for (const char16_t character : syllable.characters) {
            spell.at(gbkCode(character) - kFirstCode) = syllable.letters;
        }
    }
    for (size_t i = 1; i < spell.size(); ++i) {
        if (!spell[i]) spell[i] = spell[i - 1];
    }
    return spell;
}

/// The character's GBK code, or 0.
uint16_t unicodeToAnsi(char32_t character) {
    return character < 0x80 ? 0 : gbkCode(character);
}

/// Null for a character that has no syllable.
const char* pinyin(char32_t character) {
    const uint16_t code = unicodeToAnsi(character);
    if (code < kFirstCode || code > kLastCode) return nullptr;
    static const std::vector<const char*> spell = buildSpell();
    return spell[code - kFirstCode];
}

std::string convert(std::string_view str, bool abbreviative, bool addSpace, bool filterOther) {
    std::string result;
    bool followsSyllable = false;
    for (size_t offset = 0; offset < str.size();) {
        const size_t start = offset;
        const char* const syllable = pinyin(text::nextCodePoint(str, offset));
        if (!syllable) {
            if (filterOther) continue;
            result += str.substr(start, offset - start);
            followsSyllable = false;
        } else if (abbreviative) {
            result += text::toUpper({syllable, 1});
        } else {
            if (followsSyllable && addSpace) result += ' ';
            result += syllable;
            followsSyllable = true;
        }
    }
    return result;
}

}  // namespace

std::optional<std::map<std::string, std::string>> PinYinUtil::pyCatch;

std::string PinYinUtil::toPinyin(std::string_view str, bool abbreviative, bool addSpace, bool filterOther) {
    if (!pyCatch) pyCatch.emplace();
    if (str.empty()) return "";

    std::string key{abbreviative ? 'A' : '-', addSpace ? 'S' : '-', filterOther ? 'F' : '-'};
    key += str;
    if (const auto known = pyCatch->find(key); known != pyCatch->end()) return known->second;
    return (*pyCatch)[key] = convert(str, abbreviative, addSpace, filterOther);
}

}  // namespace quorin
