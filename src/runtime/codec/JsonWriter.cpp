/*
 * Turns a value into JSON text by walking it recursively. `write` chooses by the kind of value;
 * containers go through `writeContainer`, which notes them in `open_` and comes back to `write`
 * for their members. Texts and keys pass through `writeCharacter`, where the escapes are decided.
 * The result gathers in `out_`, which is moved out once at the end, so a writer serves for one
 * text.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Strings.h"
#include "runtime/codec/DateValue.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Limits.h"
#include "runtime/codec/Xml.h"

namespace quorin::json {
namespace {

// Asked only for the members of records. In a list, the same values must keep their place, so they
// go on to `write` and come out as null.
bool isCarried(const Value& value) {
    if (value.isObject()) return value.peek<DateValue>() || value.peek<Xml>();
    return !value.isUndefined() && !value.isBytes() && !value.isFunction();
}

/// The letter that follows the backslash, or 0 for a character that has no short escape.
char shortEscape(char32_t character) {
    switch (character) {
        case '"': return '"';
        case '\\': return '\\';
        case '\b': return 'b';
        case '\f': return 'f';
        case '\n': return 'n';
        case '\r': return 'r';
        case '\t': return 't';
        default: return 0;
    }
}

/// Writes one value and all that it holds.
class Writer {
public:
    explicit Writer(UnitRange escaped) : escaped_(escaped) {}

    std::string take() { return std::move(out_); }

    // Calls itself through `writeList` and `writeRecord`, so the length is tested again at each
    // nested value.
    void write(const Value& value) {
        // What is shared is written out every time, so a small value can make a vast text.
        if (out_.size() > codec::kLargestOutput) fail("cannot write JSON: the text grows too long");

        if (value.isText()) return writeText(value.view());
        if (value.isNumber()) return writeNumber(value.toNumber());
        if (value.isRecord() || value.isList()) return writeContainer(value);
        if (const auto* date = value.peek<DateValue>()) return writeNumber(date->time);
        if (const auto* xml = value.peek<Xml>()) return writeText(xml->toMarkup());
        // What is left is a flag, null, or something that JSON cannot carry.
        out_ += value.isBool() ? value.toText() : "null";
    }

private:
    void writeNumber(double number) { out_ += std::isfinite(number) ? toText(number) : "null"; }

    void writeContainer(const Value& container) {
        // Only containers that are still open count. A list that stands twice side by side is
        // written twice, but one inside itself would never end.
        if (std::ranges::count(open_, container.identity()) > 0)
            fail("cannot write JSON: a value holds itself");
        // `open_` holds the containers around this one, so 512 levels are written and the 513th
        // fails.
        if (open_.size() >= codec::kDeepestNesting) fail("cannot write JSON: the value is nested too deeply");

        open_.push_back(container.identity());
        container.isList() ? writeList(container) : writeRecord(container);
        open_.pop_back();
    }

    void writeList(const Value& list) {
        out_ += '[';
        const char* separator = "";
        for (const Value& item : list.items()) {
            // Yields "" the first time and "," from then on, so no comma precedes the first item.
            out_ += std::exchange(separator, ",");
            write(item);
        }
        out_ += ']';
    }

    void writeRecord(const Value& record) {
        out_ += '{';
        const char* separator = "";
        for (const auto& [key, value] : record.entries()) {
            if (!isCarried(value)) continue;
            // Comes after the check above, so that a member left out leaves no stray comma.
            out_ += std::exchange(separator, ",");
            writeText(key.view());
            out_ += ':';
            write(value);
        }
        out_ += '}';
    }

    void writeText(std::string_view characters) {
        out_ += '"';
        for (size_t offset = 0; offset < characters.size();)
            writeCharacter(text::nextCodePoint(characters, offset));
        out_ += '"';
    }

    void writeCharacter(char32_t character) {
        // Such a character takes two UTF-16 units, and `escaped_` must be compared with those, not
        // with the code point.
        if (character > 0xFFFF) return writePair(character);

        const bool isLoneSurrogate = character >= 0xD800 && character <= 0xDFFF;
        // Short escapes come first: a line feed is written as \n even when `escaped_` holds it.
        if (const char letter = shortEscape(character)) {
            out_ += {'\\', letter};
        } else if (character < ' ' || isLoneSurrogate || escaped_.contains(character)) {
            // A lone surrogate has no valid UTF-8 form, so it is escaped whatever the range says.
            writeEscape(character);
        } else {
            text::appendCodePoint(out_, character);
        }
    }

    void writePair(char32_t character) {
        std::string bytes;
        text::appendCodePoint(bytes, character);
        const std::u16string halves = text::toUtf16(bytes);
        if (escaped_.contains(halves[0]) || escaped_.contains(halves[1])) {
            for (const char16_t half : halves) writeEscape(half);
        } else {
            out_ += bytes;
        }
    }

    void writeEscape(uint32_t unit) { out_ += fmt::format("\\u{:04x}", unit); }

    UnitRange escaped_;
    std::string out_;
    // The containers being written, outermost first. They are only compared, so plain pointers are
    // enough.
    std::vector<const Counted*> open_;
};

}  // namespace

std::string stringify(const Value& value, UnitRange escaped) {
    Writer writer(escaped);
    writer.write(value);
    return writer.take();
}

}  // namespace quorin::json
