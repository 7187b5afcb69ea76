/*
 * Reads a table by trying AMF3 first and text second, and writes the text form, whose steps
 * decodeText undoes in reverse order.
 */
#include "tooles/assets/TableFile.h"

#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/Json.h"
#include "tooles/util/Cipher.h"

namespace quorin::TableFile {
namespace {

/// Follows scrambled text, and is not scrambled itself.
constexpr std::string_view kTrailer = "vrk";

Value decodeText(std::string_view bytes) {
    const auto unpacked = tryUncompress(bytes);
    // The view points into unpacked or bytes, so unpacked must outlive the parsing.
    std::string_view text = unpacked ? *unpacked : bytes;
    if (!text.ends_with(kTrailer)) return json::parse(text);

    text.remove_suffix(kTrailer.size());
    return json::parse(Util::decodeJson(text));
}

}  // namespace

Value decode(std::string_view bytes) {
    Value table;
    if (!guardQuietly([&] { table = amf3::decode(bytes); })) guardQuietly([&] { table = decodeText(bytes); });
    // A bare number or boolean decodes without error but is no table, so it becomes null.
    return table.isRecord() || table.isList() || table.isText() ? table : nullptr;
}

std::string encode(const Value& table) {
    return compress(Util::encodeTable(table).append(kTrailer));
}

}  // namespace quorin::TableFile
