/*
 * Turns a runtime value into AMF3 bytes. `markerOf` chooses the form, and `writeValue` puts down
 * the marker and then the content, or a reference if the same object was written before. The
 * tables of texts and objects number their entries in the order in which the reader meets them, so
 * each new entry must be made just as its content is written. What AMF3 cannot carry is left out
 * of records and becomes undefined in lists.
 */
#include <cmath>
#include <unordered_map>

#include "runtime/codec/Amf3.h"
#include "runtime/codec/Amf3Format.h"
#include "runtime/codec/ByteStream.h"
#include "runtime/codec/DateValue.h"
#include "runtime/codec/Limits.h"
#include "runtime/codec/Xml.h"

namespace quorin::amf3 {
namespace {

/// `Undefined` also for what AMF3 cannot carry.
Marker markerOf(const Value& value) {
    switch (value.kind()) {
        case Kind::Null: return Marker::Null;
        case Kind::Bool: return value.truthy() ? Marker::True : Marker::False;
        case Kind::Number: {
            const double number = value.toNumber();
            // Integers run from -268435456 to 268435455. NaN fails both comparisons and goes out
            // as a double, as does 3.5 by the check against `toInt`.
            const bool isInRange = number >= -(kU29Span / 2.0) && number < kU29Span / 2.0;
            // An integer has no way to keep the sign of zero.
            const bool isMinusZero = number == 0 && std::signbit(number);
            return isInRange && number == toInt(number) && !isMinusZero ? Marker::Integer : Marker::Double;
        }
        case Kind::Text: return Marker::String;
        // The empty key ends the members of an object, so only a dictionary can hold it.
        case Kind::Record: return value.has("") ? Marker::Dictionary : Marker::Object;
        case Kind::List: return Marker::Array;
        case Kind::Bytes: return Marker::ByteArray;
        default:
            if (value.peek<DateValue>()) return Marker::Date;
            return value.peek<Xml>() ? Marker::Xml : Marker::Undefined;
    }
}

// Kinds before `Function` pass whatever their marker is, so the `Undefined` marker rules out only
// values of `Function` and the kinds after it.
bool isCarried(const Value& value) {
    return value.kind() < Kind::Function || markerOf(value) != Marker::Undefined;
}

/// Writes one value; a text or object that comes again is written as a reference.
class Writer {
public:
    explicit Writer(ByteWriter& out) : out_(out) {}

    void writeValue(const Value& value) {
        const Marker marker = markerOf(value);
        out_.writeUint8(static_cast<uint8_t>(marker));
        // The remainder keeps the low 29 bits, so -1 is written as 536870911, which `readInteger`
        // turns back into -1.
        if (marker == Marker::Integer) return writeU29(value.toUint() % kU29Span);
        if (marker == Marker::Double) return out_.writeDouble(value.toNumber());
        if (marker == Marker::String) return writeText(value.view());
        // The markers below `String` that get this far say everything by themselves. Any other
        // value enters the table before its members are written, so a value that holds itself ends
        // in a reference.
        if (marker < Marker::String || writeReference(objects_, value.identity())) return;

        // The reader has the same limit and counts levels the same way.
        if (++depth_ > codec::kDeepestNesting) fail("cannot write AMF3: the value is nested too deeply");
        writeInline(marker, value);
        --depth_;
    }

private:
    void writeInline(Marker marker, const Value& value) {
        switch (marker) {
            case Marker::Object: return writeObject(value);
            case Marker::Dictionary: return writeDictionary(value);
            case Marker::Array: return writeArray(value);
            case Marker::ByteArray: return writeSized(value.peek<Bytes>()->view());
            case Marker::Xml: return writeSized(value.peek<Xml>()->toMarkup());
            // Only dates are left for this case. Their header has no count to give, just the
            // inline bit.
            default: writeCount(0); return out_.writeDouble(value.peek<DateValue>()->time);
        }
    }

    // Writes the highest bits first and skips leading zero bytes. For 300 the shifts 21 and 14
    // give nothing, shift 7 gives 2 and so 0x82, and the last byte is 44.
    void writeU29(size_t number) {
        if (number >= kU29Span) fail("cannot write AMF3: a length or count is too large");
        // From 2097152 on, 21 bits are too few, and the four-byte form with eight bits in its last
        // byte is needed.
        const int lastBits = number >> 21 ? 8 : 7;
        for (int shift = lastBits + 14; shift >= lastBits; shift -= 7) {
            // The four-byte form must keep a leading zero byte too: 2097152 starts with 0x80, and
            // without it the reader would take the number for a shorter one. The cast cuts off
            // higher bits that earlier bytes have carried.
            if (number >> shift || lastBits == 8)
                out_.writeUint8(static_cast<uint8_t>(number >> shift) | kMoreBytes);
        }
        out_.writeUint8(number & ((1 << lastBits) - 1));
    }

    void writeCount(size_t count) { writeU29(count << 1 | kInline); }

    void writeSized(std::string_view bytes) {
        writeCount(bytes.size());
        out_.writeBytes(bytes);
    }

    /// False for what comes for the first time, and now has the table's next index.
    template <class T>
    bool writeReference(std::unordered_map<T, size_t>& table, T item) {
        // The table's size is taken before the insertion, so it is the index of the new entry.
        // Entry 3 is later written as 6, with the inline bit clear.
        const auto [entry, isNew] = table.try_emplace(item, table.size());
        if (!isNew) writeU29(entry->second << 1);
        return !isNew;
    }

    void writeText(std::string_view text) {
        // The reader gives the empty text no index. Entering it in the table would shift every
        // later text reference.
        if (text.empty() || !writeReference(texts_, text)) writeSized(text);
    }

    void writeArray(const Value& list) {
        writeCount(list.size());
        writeText("");  // No named members.
        // An item that cannot be carried still takes its place as undefined, so the later ones
        // keep their index.
        for (const Value& item : list.items()) writeValue(item);
    }

    /// Every record is of one nameless class without sealed members.
    void writeObject(const Value& record) {
        // The flag is set before any member is written, so records inside the first one already
        // refer to its class. A header of just the inline bit means class number 0.
        if (std::exchange(hasWrittenTraits_, true)) {
            writeU29(kInline);
        } else {
            writeU29(kInline | kInlineTraits | kDynamicTraits);
            writeText("");
        }
        for (const auto& [key, value] : record.entries()) {
            // Key and value must be skipped together, as the reader expects a value after each key
            // that is not empty.
            if (!isCarried(value)) continue;
            writeText(key.view());
            writeValue(value);
        }
        writeText("");
    }

    void writeDictionary(const Value& record) {
        size_t count = 0;
        // The count precedes the pairs, so this loop and the one below must leave out the same
        // values.
        for (const Value& value : record.items()) count += isCarried(value);
        writeCount(count);
        out_.writeUint8(0);  // Its keys are not weak.
        for (const auto& [key, value] : record.entries()) {
            if (!isCarried(value)) continue;
            writeValue(key);
            writeValue(value);
        }
    }

    ByteWriter& out_;
    // The value being written keeps alive all that these two point to.
    std::unordered_map<std::string_view, size_t> texts_;
    // Keyed by identity: two equal but separate lists are both written in full, whereas equal
    // texts share an entry by their content.
    std::unordered_map<Counted*, size_t> objects_;
    bool hasWrittenTraits_ = false;
    int depth_ = 0;
};

}  // namespace

std::string encode(const Value& value) {
    ByteWriter writer;
    write(writer, value);
    return writer.take();
}

// Tables last for one call, to match `read`, which starts each value with empty ones.
void write(ByteWriter& writer, const Value& value) {
    Writer(writer).writeValue(value);
}

}  // namespace quorin::amf3
