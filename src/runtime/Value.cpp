/*
 * Builds, converts, reads, writes, copies and compares untyped values. Methods branch on the kind:
 * flags and numbers sit in the value itself, while texts and the kinds after them are a counted
 * pointer. Reading a record's member is answered inline, and other kinds come through
 * memberOfNonRecord. get and put first turn a key that is data into a list index or a text key.
 * Several tests rely on the order of Kind's constants, so that order must hold.
 */
#include "runtime/Value.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "runtime/Object.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

/// The list index that a key spells, or -1.
int indexFrom(std::string_view key) {
    // The whole key must be a number: "12a", "" and an overflowing number give -1. "-5" comes back
    // as -5, so callers must treat any negative result as no index.
    int index = -1;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    return error == std::errc() && end == key.data() + key.size() ? index : -1;
}

bool isWholeNumber(const Value& key) {
    return key.isNumber() && key.toNumber() == key.toInt();
}

Object& objectOf(const Value& value) {
    return *static_cast<Object*>(value.identity());
}

std::string describe(const Value& value) {
    // The names stand in the order of Kind, whose value is the index. Objects have no entry here
    // and give their class name instead.
    constexpr const char* kNames[] = {"undefined", "null",   "a flag", "a number",  "a text",
                                      "a record",  "a list", "bytes",  "a function"};
    return value.isObject() ? objectOf(value).className() : kNames[static_cast<size_t>(value.kind())];
}

bool isPrimitive(const Value& value) {
    return value.kind() <= Kind::Text;
}

}  // namespace

Value::Value(const char* text) : Value(text ? Value(std::string_view(text)) : Value(nullptr)) {}

Value::Value(const std::string& text) : Value(std::string_view(text)) {}

// create hands over one reference, which the value keeps; a retain here would leak the characters.
Value::Value(std::string_view text) : kind_(Kind::Text), payload_{.counted = TextData::create(text)} {}

Value::Value(Key text)
    : kind_(Kind::Text), payload_{.counted = TextData::create(text.view(), {}, text.hash())} {}

// A default-constructed Text has no data but counts as empty, so it becomes "" and not null.
Value::Value(const Text& text) : Value(text.data() ? Value(text.data()) : Value("")) {}

Value::Value(const Counted* target) : kind_(target ? target->valueKind() : Kind::Null) {
    if (!target) return;
    if (kind_ == Kind::Undefined) fail("only a class derived from Object can travel as a value");
    target->retain();
    payload_.counted = const_cast<Counted*>(target);
}

Value Value::record() {
    return make<Record>();
}

Value Value::record(std::initializer_list<Field> fields) {
    const auto record = make<Record>();
    record->reserve(fields.size());
    for (const Field& field : fields) record->set(field.key, field.value);
    return record;
}

Value Value::list(std::initializer_list<Value> items) {
    return make<List>(std::vector<Value>(items));
}

bool Value::truthy() const {
    if (isAbsent()) return false;
    if (isBool() || isNumber()) return quorin::truthy(payload_.number);
    // Whatever else is counted is true, even an empty list or record.
    return !isText() || textData()->size() > 0;
}

// Numbers are answered inline by toNumber and don't get here. A list goes through its text, so a
// list holding just 5 gives 5, while records, bytes, functions and objects give NaN.
double Value::convertToNumber() const {
    switch (kind_) {
        case Kind::Null: return 0;
        case Kind::Bool: return payload_.number;
        case Kind::Text: return quorin::toNumber(view());
        case Kind::List: return quorin::toNumber(toText());
        default: return kNaN;
    }
}

std::string Value::toText() const {
    switch (kind_) {
        case Kind::Undefined: return "undefined";
        case Kind::Null: return "null";
        case Kind::Bool: return truthy() ? "true" : "false";
        case Kind::Number: return quorin::toText(payload_.number);
        case Kind::Text: return std::string(view());
        case Kind::Record: return "[object Object]";
        case Kind::List: return peek<List>()->join(",");
        case Kind::Bytes: return peek<Bytes>()->data;
        case Kind::Function: return "function Function() {}";
        case Kind::Object: break;
    }
    return objectOf(*this).toText();
}

std::string Value::textOr(std::string_view fallback) const {
    return isAbsent() ? std::string(fallback) : toText();
}

MaybeText Value::maybeText() const {
    return fromValue<MaybeText>(*this);
}

Text Value::toKey() const {
    return isText() ? Text(Ref(static_cast<TextData*>(payload_.counted))) : Text(toText());
}

Function Value::asFunction() const {
    return Function(as<Callable>());
}

Value Value::memberOfNonRecord(Key key) const {
    if (isAbsent()) fail("cannot read \"{}\" of {}", key, describe(*this));
    if (isObject()) return objectOf(*this).getMember(key);
    if (key == "length") {
        if (isText()) return text::length(view());
        if (isList() || isBytes()) return size();
    }
    // A key that spells no index becomes -1, which reads as undefined. A text offers only its
    // length: "0" of "abc" is undefined.
    return isList() ? peek<List>()->at(indexFrom(key.view())) : Value();
}

Value Value::get(const Value& key) const {
    if (isList() && isWholeNumber(key)) return peek<List>()->at(key.toInt());
    return (*this)[key.toKey()];
}

bool Value::has(Key key) const {
    if (isRecord()) return peek<Record>()->has(key);
    if (isObject()) return objectOf(*this).hasMember(key);
    const int index = indexFrom(key.view());
    return isList() && (key == "length" || (index >= 0 && index < size()));
}

void Value::set(Key key, Value value) const {
    if (isRecord()) return peek<Record>()->set(key, std::move(value));
    if (isObject()) return objectOf(*this).setMember(key, value);
    if (auto* list = peek<List>()) {
        if (key == "length") return list->resize(value.toInt());
        // A list takes only "length" and indices from 0. Other keys fall to the failure below, as
        // do writes to texts, numbers, flags, bytes, functions and absent values.
        if (const int index = indexFrom(key.view()); index >= 0) return list->set(index, std::move(value));
    }
    fail("cannot write \"{}\" of {}", key, describe(*this));
}

void Value::put(const Value& key, Value value) const {
    if (isList() && isWholeNumber(key)) return peek<List>()->set(key.toInt(), std::move(value));
    if (isRecord()) return peek<Record>()->setShared(key.toKey(), std::move(value));
    set(key.toKey(), std::move(value));
}

bool Value::remove(Key key) const {
    if (isAbsent()) fail("cannot remove \"{}\" of {}", key, describe(*this));
    return isRecord() && peek<Record>()->remove(key);
}

void Value::push(Value item) const {
    if (!isList()) fail("cannot append to {}", describe(*this));
    peek<List>()->push(std::move(item));
}

int Value::size() const {
    if (isList()) return peek<List>()->size();
    if (isRecord()) return peek<Record>()->size();
    return isBytes() ? static_cast<int>(peek<Bytes>()->size()) : 0;
}

ItemRange Value::items() const {
    return ItemRange(*this);
}

EntryRange Value::entries() const {
    return EntryRange(*this);
}

Value Value::apply(Args arguments) const {
    if (!isFunction()) fail("cannot call {}", describe(*this));
    // Using as rather than peek holds a reference for the whole call, so the function stays alive
    // even if running it drops the last variable that held it.
    return as<Callable>()->call(arguments);
}

Value Value::shallowCopy() const {
    if (isList()) return make<List>(peek<List>()->snapshot());
    if (isBytes()) return make<Bytes>(peek<Bytes>()->data);
    if (!isRecord()) return *this;

    const auto copy = make<Record>();
    copy->reserve(size());
    // Keys and nested values are shared with the original; only the record itself is new.
    for (const auto& [key, value] : entries()) copy->setShared(key, value);
    return copy;
}

// Works through a list instead of recursing, so that any depth fits on the stack.
Value Value::deepCopy() const {
    // Maps each original to its copy. A copy is entered before its members are visited, so a cycle
    // ends: for a record r whose member is r, the copy c first holds r, and then looking up r
    // gives c.
    std::unordered_map<const Counted*, Value> copies;
    std::vector<Value> unfinished;
    const auto copyOf = [&](const Value& original) {
        // Texts, functions and objects are not duplicated; the copy refers to the same ones.
        if (!original.isRecord() && !original.isList() && !original.isBytes()) return original;
        const auto [entry, isNew] = copies.try_emplace(original.identity());
        if (isNew) unfinished.push_back(entry->second = original.shallowCopy());
        return entry->second;
    };

    Value root = copyOf(*this);
    while (!unfinished.empty()) {
        const Value copy = std::move(unfinished.back());
        unfinished.pop_back();
        if (auto* list = copy.peek<List>()) {
            // The shallow copy still holds the original items, which are exchanged here for their
            // copies.
            for (int i = 0; i < list->size(); ++i) list->set(i, copyOf(list->at(i)));
        } else {
            for (const auto& [key, value] : copy.entries()) copy.set(key, copyOf(value));
        }
    }
    return root;
}

bool Value::same(const Value& other) const {
    if (kind_ != other.kind_) return false;
    if (isAbsent()) return true;
    if (isBool() || isNumber()) return payload_.number == other.payload_.number;
    if (payload_.counted == other.payload_.counted) return true;
    if (isText()) return view() == other.view();
    // Separate records, lists, buffers or objects differ even with equal contents.
    return isFunction() && peek<Callable>()->isSameAs(*other.peek<Callable>());
}

bool Value::equals(const Value& other) const {
    if (kind_ == other.kind_) return same(other);
    // Without this step null would convert to 0 and equal the number 0.
    if (isAbsent() || other.isAbsent()) return isAbsent() && other.isAbsent();
    if (isText()) return other.equalsText(view());
    if (other.isText()) return equalsText(other.view());
    // Texts and absent values are settled by now, so one side must be a flag or a number: true
    // equals 1, but a record never equals a list.
    return (isPrimitive(*this) || isPrimitive(other)) && toNumber() == other.toNumber();
}

bool Value::equalsText(std::string_view text) const {
    if (isText()) return view() == text;
    if (isAbsent()) return false;
    // A flag or number is compared as a number, so 2 equals "2". A list is compared by its text,
    // so one holding 1 and 2 equals "1,2".
    return isPrimitive(*this) ? payload_.number == quorin::toNumber(text) : toText() == text;
}

void failWrongKind(const Value& value) {
    fail("{} is not of the type that is needed here", describe(value));
}

}  // namespace quorin

fmt::format_context::iterator fmt::formatter<quorin::Value>::format(const quorin::Value& value,
                                                                    format_context& context) const {
    const std::string text = value.toText();
    return std::copy(text.begin(), text.end(), context.out());
}
