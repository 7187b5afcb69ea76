/*
 * Turns AMF3 bytes into runtime values and takes apart values that hold themselves. `readValue`
 * picks a form by the marker byte and goes through `readShareable` and `readInline` for whatever
 * may be referred to, which come back to it for members. Texts, objects and classes each go into a
 * table in the order the stream brings them, and a later reference is an index into that table, so
 * the order of reads and of `remember` calls is part of the format. Containers cut off from the
 * result, or left by a failed read, are emptied, as cycles among them would otherwise stay in
 * memory.
 */
#include <deque>
#include <unordered_map>
#include <vector>

#include "runtime/codec/Amf3.h"
#include "runtime/codec/Amf3Format.h"
#include "runtime/codec/ByteStream.h"
#include "runtime/codec/DateValue.h"
#include "runtime/codec/Limits.h"
#include "runtime/codec/Xml.h"

namespace quorin::amf3 {
namespace {

/// The record or list that `value` refers to; null for any other kind.
const void* identityOf(const Value& value) {
    if (value.isRecord()) return value.peek<Record>();
    if (value.isList()) return value.peek<List>();
    return nullptr;
}

// Clearing drops the references that the container holds, which is what opens a cycle. Dates,
// bytes and XML match neither kind and stay as they are.
void empty(const Value& container) {
    if (auto* record = container.peek<Record>()) record->clear();
    if (auto* list = container.peek<List>()) list->clear();
}

/// Every record and list that `root` reaches, itself included.
std::unordered_map<const void*, Value> containersReachedFrom(const Value& root) {
    // The map holds values and not just addresses, so a caller may empty one container without
    // freeing another that it has yet to visit.
    std::unordered_map<const void*, Value> reached;
    // A list of pending values takes the place of recursion, so deep nesting costs no call stack
    // here.
    std::vector<Value> pending{root};
    while (!pending.empty()) {
        const Value next = pending.back();
        pending.pop_back();
        const void* identity = identityOf(next);
        // A container met again is not inserted a second time and is skipped, which ends the walk
        // when a value holds itself.
        if (!identity || !reached.emplace(identity, next).second) continue;
        for (const Value& item : next.items()) pending.push_back(item);
    }
    return reached;
}

/// The members that every object of a class has, and whether it may have more.
struct Traits {
    std::vector<Text> sealedKeys;
    bool isDynamic;
};

/// Reads one value. Nothing is reserved for a stated count: containers grow only by what the data holds.
class Reader {
public:
    explicit Reader(ByteReader& in) : in_(in) {}

    // A fault at any depth ends up in the handler here, which empties what was read and then
    // reports the position reached. Trailing bytes count as such a fault when `mustBeLast` is set.
    Value readRoot(bool mustBeLast) {
        try {
            Value root = readValue();
            if (mustBeLast && !in_.atEnd()) fail("{} bytes follow the value", in_.remaining());
            if (hasReplaced_) breakCyclesOutside(root);
            return root;
        } catch (const Error& error) {
            breakCycles();
            fail("bad AMF3 near byte {}: {}", in_.position(), error.what());
        }
    }

private:
    Value readValue() {
        const uint8_t byte = in_.readUint8();
        // The check has to come before the cast, as the switch in `readValue` hands every marker
        // from `XmlDocument` on to `readShareable`.
        if (byte > static_cast<uint8_t>(Marker::Dictionary)) fail("no value starts with {:#04x}", byte);

        switch (const auto marker = static_cast<Marker>(byte)) {
            case Marker::Undefined: return {};
            case Marker::Null: return nullptr;
            case Marker::False: return false;
            case Marker::True: return true;
            case Marker::Integer: return readInteger();
            case Marker::Double: return in_.readDouble();
            case Marker::String: return readText();
            default: return readShareable(marker);
        }
    }

    // The lowest bit of the header tells the two cases apart. A header of 2 refers to object
    // number 1, while 3 announces a new object with 1 in the remaining bits.
    Value readShareable(Marker marker) {
        const uint32_t header = readU29();
        if (!(header & kInline)) return earlier(objects_, header >> 1, "object");

        // Each inline object counts as a level, whatever its kind. The count is not restored when
        // something throws, since the whole read ends then.
        if (++depth_ > codec::kDeepestNesting) fail("it is nested too deeply");
        Value value = readInline(marker, header);
        --depth_;
        return value;
    }

    // For most kinds the header without its lowest bit is a length or count. An object gets the
    // whole header, because its next bits are flags about its class.
    Value readInline(Marker marker, uint32_t header) {
        const uint32_t count = header >> 1;
        switch (marker) {
            case Marker::Object: return readObject(header);
            case Marker::Array: return readArray(count);
            case Marker::Dictionary: return readDictionary(count);
            case Marker::Date: return remember(make<DateValue>(in_.readDouble()));
            case Marker::ByteArray: return remember(make<Bytes>(std::string(in_.readBytes(count))));
            case Marker::XmlDocument:
            case Marker::Xml: return remember(readXml(count));
            default: return readVector(marker, count);
        }
    }

    // Gathers seven bits from each byte, the highest first, until a byte lacks `kMoreBytes`. The
    // bytes 0x82 0x2C give 2 * 128 + 44 = 300.
    uint32_t readU29() {
        uint32_t number = 0;
        for (int i = 0; i < 3; ++i) {
            const uint8_t byte = in_.readUint8();
            number = number << 7 | (byte & ~kMoreBytes);
            if (!(byte & kMoreBytes)) return number;
        }
        // After three bytes with the flag, 21 bits are in place, and the fourth byte adds all
        // eight of its own to make 29.
        return number << 8 | in_.readUint8();
    }

    // The upper half of the 29-bit range stands for negative numbers. The largest, 536870911,
    // becomes -1 once 536870912 is taken off and the wrapped result is cast.
    int32_t readInteger() {
        const uint32_t number = readU29();
        return static_cast<int32_t>(number < kU29Span / 2 ? number : number - kU29Span);
    }

    // Class names, keys and text values share one table, so each of them must be read through
    // here, even where the text is then dropped.
    Text readText() {
        const uint32_t header = readU29();
        if (!(header & kInline)) return earlier(texts_, header >> 1, "text");
        // The empty text is never referred to, and takes no index.
        if (header == kInline) return {};
        return texts_.emplace_back(in_.readBytes(header >> 1));
    }

    /// The markup may also be that of a bare run of text.
    Ref<Xml> readXml(uint32_t size) {
        // The wrapper gives the parser a single root whatever the bytes hold. For `abc` the holder
        // has no elements, so a text run results; otherwise its first element does.
        const auto holder =
            Xml::parse("<holder>" + std::string(in_.readBytes(size)) + "</holder>", Xml::Blanks::Keep);
        const auto elements = holder->elements();
        return elements.empty() ? Xml::textRun(holder->text()) : elements.front();
    }

    // Above the lowest bit come one bit for an inline class, one for a format of its own, one for
    // dynamic members, and then the count of sealed keys. A header of 35 thus brings a new class
    // with two sealed keys and no others, while 1 refers to class number 0.
    const Traits& readTraits(uint32_t header) {
        if (!(header & kInlineTraits)) return earlier(traits_, header >> 2, "class");

        const Text className = readText();
        // The layout of such an object is known to its class alone, so the reader could not even
        // find where it ends.
        if (header & kExternalTraits) fail("the class \"{}\" has a format of its own", className);
        Traits traits{.isDynamic = (header & kDynamicTraits) != 0};
        for (uint32_t left = header >> 4; left > 0; --left) traits.sealedKeys.push_back(readText());
        return traits_.emplace_back(std::move(traits));
    }

    // Sealed values come without names, in the order of the class's keys. Named members follow if
    // the class is dynamic.
    Value readObject(uint32_t header) {
        const auto record = remember(make<Record>());
        const Traits& traits = readTraits(header);
        for (const Text& key : traits.sealedKeys) setMember(*record, key, readValue());
        if (traits.isDynamic) readNamedMembers(*record, readText());
        return record;
    }

    // Expects the first key to be read already, because `readArray` needs it to choose a
    // container. An empty key ends the members.
    void readNamedMembers(Record& record, Text key) {
        for (; !key.empty(); key = readText()) setMember(record, key, readValue());
    }

    /// A key that comes twice drops the first value, which may hold itself and so outlive everyone's
    /// interest.
    void setMember(Record& record, const Text& key, Value value) {
        // An unchanged size means that the key was there before, so a value was dropped.
        const int size = record.size();
        record.setShared(key, std::move(value));
        if (record.size() == size) hasReplaced_ = true;
    }

    // Named members come before the counted items, and so the first key decides the kind of the
    // result. One member `a` and two items give a record with `a`, 0 and 1.
    Value readArray(uint32_t count) {
        const Text firstKey = readText();
        const Value array = remember(firstKey.empty() ? Value::list() : Value::record());
        if (array.isList()) {
            while (count-- > 0) array.push(readValue());
        } else {
            readNamedMembers(*array.peek<Record>(), firstKey);
            for (uint32_t index = 0; index < count; ++index) {
                Value item = readValue();
                const int size = array.size();
                array.put(index, std::move(item));
                if (array.size() == size) hasReplaced_ = true;
            }
        }
        return array;
    }

    // `readInline` sends the four vector markers here, and all of them become plain lists.
    Value readVector(Marker marker, uint32_t count) {
        const auto list = remember(make<List>());
        in_.readUint8();                                 // Whether its length is fixed.
        if (marker == Marker::ObjectVector) readText();  // The class of its items.
        while (count-- > 0) list->push(readVectorItem(marker));
        return list;
    }

    // Numbers in a typed vector have a fixed width and no marker, unlike the items of an object
    // vector, which are complete values.
    Value readVectorItem(Marker marker) {
        switch (marker) {
            case Marker::IntVector: return in_.readInt32();
            case Marker::UintVector: return in_.readUint32();
            case Marker::DoubleVector: return in_.readDouble();
            default: return readValue();
        }
    }

    Value readDictionary(uint32_t count) {
        const auto record = remember(make<Record>());
        in_.readUint8();  // Whether its keys are weak.
        while (count-- > 0) {
            const Value key = readValue();
            // Record keys cannot stand for an object, so such a dictionary is refused. Keys that
            // `toKey` makes equal leave one entry, the later one.
            if (key.kind() > Kind::Text) fail("a dictionary has an object for a key");
            const int size = record->size();
            record->setShared(key.toKey(), readValue());
            if (record->size() == size) hasReplaced_ = true;
        }
        return record;
    }

    // The result points into the table. Callers copy texts and objects out at once, as those
    // vectors may move when they grow; only `readTraits` passes the reference on.
    template <class Table>
    static const typename Table::value_type& earlier(const Table& table, uint32_t index,
                                                     std::string_view what) {
        if (index >= table.size()) fail("it refers to {} number {}, which has not been read", what, index);
        return table[index];
    }

    /// A container takes its index before its members are read, since they may refer to it.
    template <class T>
    T remember(T object) {
        objects_.emplace_back(object);
        return object;
    }

    /// What the root no longer reaches, nobody else can reach either.
    void breakCyclesOutside(const Value& root) {
        // Containers that the root still reaches belong to the result and must keep their members.
        const auto reached = containersReachedFrom(root);
        for (const Value& object : objects_) {
            if (const void* identity = identityOf(object); identity && !reached.contains(identity))
                empty(object);
        }
    }

    /// Nobody gets what was read before a fault, so nobody else could.
    void breakCycles() {
        // `objects_` holds on to every object during the loop, so emptying one cannot free another
        // that is still to come.
        for (const Value& object : objects_) empty(object);
    }

    ByteReader& in_;
    std::vector<Text> texts_;
    std::vector<Value> objects_;
    std::deque<Traits> traits_;  // A class stays in place while its members bring further classes.
    int depth_ = 0;
    // While this is false, every container read still hangs from the root, and `readRoot` can skip
    // the search for lost ones.
    bool hasReplaced_ = false;
};

}  // namespace

Value decode(std::string_view bytes) {
    ByteReader reader(bytes);
    return Reader(reader).readRoot(true);
}

// Each call has new tables, so a reference cannot point into a value read by an earlier call on
// the same stream.
Value read(ByteReader& reader) {
    return Reader(reader).readRoot(false);
}

void release(const Value& value) {
    for (const auto& [identity, container] : containersReachedFrom(value)) empty(container);
}

}  // namespace quorin::amf3
