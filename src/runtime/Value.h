#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Ref.h"
#include "runtime/Text.h"

namespace quorin {

class Bytes;
class EntryRange;
class Function;
class ItemRange;
class List;
class Object;
class Record;
class Value;
struct Field;

/// The arguments of a call.
using Args = std::span<const Value>;
/// A text for which "none" differs from "".
using MaybeText = std::optional<std::string>;

/// Specialise with `static Value to(const T&)` and `static T from(const Value&)` to let a plain type, such
/// as a point, travel as a `Value`.
template <class T>
struct ValueTraits;

template <class T>
concept Numeric = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::same_as<T, bool>;

/// Untyped data: a designer row, a save, a request, a script's variable. Copying one shares what it refers
/// to, and `const` guards only the reference, so a `const Value&` to a record can still `set`.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) : kind_(Kind::Null) {}
    template <std::same_as<bool> T>
    Value(T flag) : kind_(Kind::Bool), payload_{.number = flag ? 1.0 : 0.0} {}
    template <Numeric T>
    Value(T number) : kind_(Kind::Number), payload_{.number = static_cast<double>(number)} {}
    Value(const char* text);
    Value(const std::string& text);
    Value(std::string_view text);
    Value(Key text);
    Value(const Text& text);
    /// A null pointer, `Ref` or `Function`, or an empty optional, gives null.
    Value(const Counted* target);
    template <class T>
    Value(const Ref<T>& target) : Value(target.counted()) {}
    template <class T>
    Value(const std::optional<T>& maybe) : Value(maybe ? Value(*maybe) : Value(nullptr)) {}
    template <class T, class = decltype(ValueTraits<T>::to(std::declval<const T&>()))>
    Value(const T& plain) : Value(ValueTraits<T>::to(plain)) {}

    Value(const Value& other) : kind_(other.kind_), payload_(other.payload_) {
        if (kind_ >= Kind::Text) payload_.counted->retain();
    }
    Value(Value&& other) noexcept : kind_(other.kind_), payload_(other.payload_) {
        other.kind_ = Kind::Undefined;
    }
    ~Value() {
        if (kind_ >= Kind::Text) payload_.counted->release();
    }
    /// Only a variable can be assigned to: `row["key"] = 1` does not compile. Use `set`.
    Value& operator=(Value other) & noexcept {
        const Kind kind = kind_;
        const Payload payload = payload_;
        kind_ = other.kind_;
        payload_ = other.payload_;
        other.kind_ = kind;
        other.payload_ = payload;
        return *this;
    }

    /// `Value::record({{"type", "login"}, {"id", 3}})`
    static Value record(std::initializer_list<Field> fields);
    static Value record();
    static Value list(std::initializer_list<Value> items = {});

    // What it is.

    Kind kind() const { return kind_; }
    bool isUndefined() const { return kind_ == Kind::Undefined; }
    bool isNull() const { return kind_ == Kind::Null; }
    /// Undefined or null.
    bool isAbsent() const { return kind_ <= Kind::Null; }
    bool isPresent() const { return kind_ > Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isRecord() const { return kind_ == Kind::Record; }
    bool isList() const { return kind_ == Kind::List; }
    bool isBytes() const { return kind_ == Kind::Bytes; }
    bool isFunction() const { return kind_ == Kind::Function; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Conversions. None of them throws for a value of another kind.

    /// False for undefined, null, false, 0, NaN and "".
    bool truthy() const;
    explicit operator bool() const { return truthy(); }
    /// Undefined gives NaN, null 0, and a text is parsed.
    double toNumber() const { return kind_ == Kind::Number ? payload_.number : convertToNumber(); }
    int32_t toInt() const { return quorin::toInt(toNumber()); }
    uint32_t toUint() const { return quorin::toUint(toNumber()); }
    /// As a script would print it: an absent value gives "null" or "undefined", a list its items with commas.
    std::string toText() const;
    /// `toText`, but an absent value gives "".
    std::string str() const { return textOr(""); }
    /// The fallback stands in for an absent value only.
    std::string textOr(std::string_view fallback) const;
    double numberOr(double fallback) const { return isAbsent() ? fallback : toNumber(); }
    int32_t intOr(int32_t fallback) const { return isAbsent() ? fallback : toInt(); }
    bool boolOr(bool fallback) const { return isAbsent() ? fallback : truthy(); }
    MaybeText maybeText() const;
    /// The characters of a text, good while the text lives; empty for any other kind.
    std::string_view view() const { return isText() ? textData()->view() : std::string_view(); }
    /// `toText` as shared characters, for use as a key. A text is not copied.
    Text toKey() const;

    /// The `Record`, `List`, `Bytes` or engine object, or null when the value is something else.
    template <class T>
    Ref<T> as() const {
        return peek<T>();
    }
    /// `as` without taking a reference.
    template <class T>
    T* peek() const {
        if constexpr (requires { T::kValueKind; }) {
            return kind_ == T::kValueKind ? static_cast<T*>(payload_.counted) : nullptr;
        } else {
            return kind_ == Kind::Object ? dynamic_cast<T*>(payload_.counted) : nullptr;
        }
    }
    /// Null when the value is no function.
    Function asFunction() const;
    /// What it refers to, for use as a key by identity; null for undefined, null, flags and numbers.
    Counted* identity() const { return kind_ >= Kind::Text ? payload_.counted : nullptr; }

    // Members of records, lists and engine objects. A missing member reads as undefined; reading or
    // writing a member of an absent value throws.

    Value operator[](Key key) const;
    /// An item of a list, or the member of a record whose key is that number.
    template <std::integral Index>
    Value operator[](Index index) const {
        return get(Value(index));
    }
    /// The member named by a key that is itself data.
    Value get(const Value& key) const;
    /// Like `[]`, but an absent value has no members instead of throwing: `row.opt("a").opt("b")`.
    [[gnu::always_inline]] Value opt(Key key) const { return isAbsent() ? Value() : (*this)[key]; }
    /// True also for a key that holds no value; false for an absent value.
    bool has(Key key) const;
    void set(Key key, Value value) const;
    /// `set` with a list index, or a key that is itself data.
    void put(const Value& key, Value value) const;
    /// Takes a key out of a record; true when it was there.
    bool remove(Key key) const;
    void push(Value item) const;
    /// The number of a list's items, a record's keys or a buffer's bytes; 0 for anything else.
    int size() const;
    /// The items of a list or the values of a record; nothing for anything else. Changes during the walk are
    /// safe: what is appended to a list is visited too, new keys of a record are not, removed ones are
    /// skipped.
    ItemRange items() const;
    /// `for (const auto& [key, value] : row.entries())`. A list's keys are its indices.
    EntryRange entries() const;

    /// Calls a function; throws for anything else.
    template <class... Arguments>
    Value operator()(Arguments&&... arguments) const {
        const Value values[] = {Value(std::forward<Arguments>(arguments))..., Value()};
        return apply(Args(values, sizeof...(Arguments)));
    }
    Value apply(Args arguments) const;

    /// A new record, list or buffer with the same members; anything else as it is.
    Value shallowCopy() const;
    /// Copies records, lists and buffers all the way down. What was shared or cyclic stays so in the copy.
    Value deepCopy() const;

    /// Equal without conversion: the same kind, and the same number, characters or target.
    bool same(const Value& other) const;
    /// Loose equality, which designer data counts on: "2" equals 2, true equals 1, null equals undefined.
    bool equals(const Value& other) const;
    bool equalsText(std::string_view text) const;
    template <class T>
        requires std::convertible_to<const T&, Value>
    bool operator==(const T& other) const {
        if constexpr (std::convertible_to<const T&, std::string_view> && !std::is_null_pointer_v<T>) {
            return equalsText(other);
        } else {
            return equals(other);
        }
    }
    bool operator==(const Value& other) const { return equals(other); }

private:
    union Payload {
        double number;
        Counted* counted;
    };

    const TextData* textData() const { return static_cast<const TextData*>(payload_.counted); }
    double convertToNumber() const;
    Value memberOfNonRecord(Key key) const;

    Kind kind_ = Kind::Undefined;
    Payload payload_{};
};

static_assert(sizeof(Value) == 16);

/// One key and value of a record literal.
struct Field {
    Key key;
    Value value;
};

/// One key and value met on a walk.
struct Entry {
    Text key;
    Value value;
};

/// The base of a struct that a record is read into once, for paths that run every frame.
class Digest : public Counted {
    friend class Record;
    const void* type_ = nullptr;
    Ref<Digest> next_;
};

/// Text keys to values, in the order of insertion.
class Record final : public Counted {
public:
    static constexpr Kind kValueKind = Kind::Record;

    Record() : Counted(kValueKind) {}

    int size() const { return static_cast<int>(slots_.size() - holes_); }
    bool empty() const { return size() == 0; }
    bool has(Key key) const { return find(key) != nullptr; }
    [[gnu::always_inline]] Value get(Key key) const {
        const Slot* slot = find(key);
        return slot ? slot->value : Value();
    }
    void set(Key key, Value value);
    /// `set` that shares the characters of the key instead of copying them.
    void setShared(const Text& key, Value value);
    bool remove(Key key);
    void clear();
    void reserve(size_t keys) { slots_.reserve(keys); }
    std::vector<std::string> keys() const;
    EntryRange entries() const;

    /// This record read into a `T`, a `Digest` constructed from `const Record&`. The result is kept until
    /// the record itself is next written to; a change inside a nested record goes unnoticed.
    template <class T>
    Ref<const T> digest() const {
        static const char type = 0;
        if (const Digest* kept = findDigest(&type)) return static_cast<const T*>(kept);
        const auto fresh = make<T>(*this);
        keepDigest(&type, fresh);
        return fresh;
    }

private:
    friend class EntryRange;
    friend class ItemRange;

    /// A removed key leaves a hole, with the hash 0, so that a walk keeps its place.
    struct Slot {
        Ref<TextData> key;
        uint32_t hash;
        Value value;
    };

    ~Record() override;
    /// The first probe of the index is made where the key is known, so that a literal's length and
    /// characters are compared as constants. A hole has the hash 0, which no key has. The rest of the
    /// search lies out of line.
    [[gnu::always_inline]] const Slot* find(Key key) const {
        if (index_.empty()) return findSlowly(key);
        const uint32_t entry = index_[key.hash() & (index_.size() - 1)];
        if (entry == 0) return nullptr;
        const Slot& slot = slots_[entry - 1];
        if (slot.hash == key.hash() && slot.key.get()->size() == key.size() &&
            __builtin_memcmp(slot.key.get()->data(), key.data(), key.size()) == 0)
            return &slot;
        return findSlowly(key);
    }
    const Slot* findSlowly(Key key) const;
    bool overwrite(Key key, Value& value);
    void append(Ref<TextData> key, Value value);
    void buildIndex() const;
    void addToIndex(uint32_t position) const;
    void closeHoles();
    const Digest* findDigest(const void* type) const;
    void keepDigest(const void* type, const Ref<Digest>& digest) const;

    std::vector<Slot> slots_;
    mutable std::vector<uint32_t> index_;  // Open addressing; position + 1. Small records go without.
    mutable Ref<Digest> digests_;
    uint32_t holes_ = 0;
    mutable uint32_t walks_ = 0;
};

/// A growable row of values.
class List final : public Counted {
public:
    static constexpr Kind kValueKind = Kind::List;

    List() : Counted(kValueKind) {}
    explicit List(std::vector<Value> items) : Counted(kValueKind), items_(std::move(items)) {}

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    /// Undefined outside the list.
    Value at(int index) const { return index >= 0 && index < size() ? items_[index] : Value(); }
    /// Grows the list to reach `index`.
    void set(int index, Value item);
    void push(Value item) { items_.push_back(std::move(item)); }
    /// `index` is clamped to the list.
    void insert(int index, Value item);
    /// These three give what they took out, or undefined when there was nothing.
    Value removeAt(int index);
    Value pop() { return removeAt(size() - 1); }
    Value shift() { return removeAt(0); }
    /// Removes the first item that is the `same`; true when there was one.
    bool remove(const Value& item);
    void resize(int size);
    void clear() { assign({}); }
    void assign(std::vector<Value> items) { items_.swap(items); }
    void reverse();
    /// Stable, and safe with a comparison that is no strict order or that changes the list.
    void sort(const std::function<bool(const Value&, const Value&)>& before);

    /// The first item that is the `same`, or -1.
    int indexOf(const Value& item, int from = 0) const;
    bool contains(const Value& item) const { return indexOf(item) >= 0; }
    /// Absent items count as "".
    std::string join(std::string_view separator) const;
    /// A copy, which can be walked whatever happens to the list meanwhile.
    std::vector<Value> snapshot() const { return items_; }
    ItemRange items() const;

private:
    ~List() override;

    std::vector<Value> items_;
};

/// A shared buffer of bytes.
class Bytes final : public Counted {
public:
    static constexpr Kind kValueKind = Kind::Bytes;

    Bytes() : Counted(kValueKind) {}
    explicit Bytes(std::string bytes) : Counted(kValueKind), data(std::move(bytes)) {}

    size_t size() const { return data.size(); }
    std::string_view view() const { return data; }

    /// Raw bytes travel as `std::string` and `std::string_view` everywhere, so text needs no conversion.
    std::string data;
};

/// A walk over the values of a list or record; see `Value::items`.
class ItemRange {
public:
    struct End {};
    struct Iterator {
        Value operator*() const { return range->valueAt(position); }
        void operator++() { ++position; }
        bool operator!=(End) { return range->reach(position); }

        const ItemRange* range;
        size_t position;
    };

    explicit ItemRange(const Value& container);
    ItemRange(const ItemRange&) = delete;
    ~ItemRange();

    Iterator begin() const { return {this, 0}; }
    End end() const { return {}; }

protected:
    /// Moves `position` past any holes; false at the end.
    bool reach(size_t& position) const;
    Value valueAt(size_t position) const;

    Ref<Record> record_;
    Ref<List> list_;
    size_t recordEnd_ = 0;
};

/// A walk over the keys and values of a record or list; see `Value::entries`.
class EntryRange : public ItemRange {
public:
    struct Iterator : ItemRange::Iterator {
        Entry operator*() const { return static_cast<const EntryRange*>(range)->entryAt(position); }
    };

    using ItemRange::ItemRange;
    Iterator begin() const { return {{this, 0}}; }

private:
    Entry entryAt(size_t position) const;
};

[[gnu::always_inline]] inline Value Value::operator[](Key key) const {
    return isRecord() ? static_cast<const Record*>(payload_.counted)->get(key) : memberOfNonRecord(key);
}

[[noreturn]] void failWrongKind(const Value& value);

/// A `Value` as a parameter or field of type `T`. An absent value gives "", null or an empty optional, and
/// undefined gives NaN for a real number. An object of another class throws.
template <class T>
T fromValue(const Value& value) {
    if constexpr (std::same_as<T, Value>) {
        return value;
    } else if constexpr (std::same_as<T, bool>) {
        return value.truthy();
    } else if constexpr (std::floating_point<T>) {
        return static_cast<T>(value.toNumber());
    } else if constexpr (Numeric<T>) {
        return static_cast<T>(sizeof(T) > sizeof(int32_t) ? toInt64(value.toNumber()) : value.toInt());
    } else if constexpr (std::same_as<T, std::string>) {
        return value.str();
    } else if constexpr (std::same_as<T, Text>) {
        return value.isAbsent() ? Text() : value.toKey();
    } else if constexpr (std::is_pointer_v<T>) {
        const T target = value.peek<std::remove_pointer_t<T>>();
        if (!target && value.isPresent()) failWrongKind(value);
        return target;
    } else {
        return ValueTraits<T>::from(value);
    }
}

template <class T>
struct ValueTraits<Ref<T>> {
    static Ref<T> from(const Value& value) { return fromValue<T*>(value); }
};

template <class T>
struct ValueTraits<std::optional<T>> {
    static std::optional<T> from(const Value& value) {
        if (value.isAbsent()) return std::nullopt;
        return fromValue<T>(value);
    }
};

/// A vector travels as a copy in a new list.
template <class T>
struct ValueTraits<std::vector<T>> {
    static Value to(const std::vector<T>& items) {
        return make<List>(std::vector<Value>(items.begin(), items.end()));
    }
    static std::vector<T> from(const Value& value) {
        std::vector<T> items;
        for (const Value& item : value.items()) items.push_back(fromValue<T>(item));
        return items;
    }
};

}  // namespace quorin

template <>
struct fmt::formatter<quorin::Value> : fmt::formatter<quorin::Key> {
    format_context::iterator format(const quorin::Value& value, format_context& context) const;
};
