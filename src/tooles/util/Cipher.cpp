/*
 * Scrambles text by a numeric shift, derives the account password from a user name and makes MD5
 * digests. Encoding and decoding are one operation with opposite signs, so both sides must use the
 * same number. The table functions take theirs from the settings on each call.
 */
#include "tooles/util/Cipher.h"

#include "platform/storage/Settings.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Md5.h"
#include "runtime/codec/Scramble.h"
#include "runtime/codec/Uri.h"

namespace quorin::Util {
namespace {

int tableShift() {
    return sidtoint(Settings::current().jsonKey);
}

bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

std::string defKey() {
    return Settings::current().defKey;
}

int sidtoint(std::string_view sid) {
    return scramble::shiftOf(sid);
}

std::string encodeContent(std::string_view data, int n) {
    return scramble::shift(data, n);
}

std::string decodeContent(std::string_view data, int n) {
    return scramble::shift(data, -n);
}

std::string encodeJson(std::string_view str) {
    return encodeContent(str, tableShift());
}

std::string decodeJson(std::string_view str) {
    return decodeContent(str, tableShift());
}

std::string encodeTable(const Value& table) {
    // `jsonFor` must get the very shift that `encodeJson` then applies, since it writes the text
    // to suit it.
    return encodeJson(scramble::jsonFor(table, tableShift()));
}

std::string getPWKey(std::string_view un) {
    const PasswordNumbers& numbers = Settings::current().password;
    const auto units = text::toUtf16(un);

    std::u16string raised;
    int offset = 0;
    // Runs from the last unit to the first while `offset` grows, so a unit's result depends on how
    // many follow it. For two units, the last gets `oddBase` alone and the first `evenBase` plus
    // `oddStep`.
    for (size_t j = units.size(); j-- > 0;) {
        const bool isEven = j % 2 == 0;
        const auto unit =
            static_cast<char16_t>(units[j] + (isEven ? numbers.evenBase : numbers.oddBase) + offset);
        // The halves of an emoji come out reversed, which UTF-8 cannot spell: move them below the surrogates.
        raised.push_back(isSurrogate(unit) ? static_cast<char16_t>(unit - 0x800) : unit);
        offset += isEven ? numbers.evenStep : numbers.oddStep;
    }
    return uri::encodeComponent(text::fromUtf16(raised));
}

std::string md5(std::string_view str) {
    return md5Hex(str);
}

std::string md5Obj(const Value& obj) {
    return md5Hex(amf3::encode(obj));
}

std::string md5Binary(const Bytes& ba) {
    return md5Hex(ba.view());
}

}  // namespace quorin::Util
