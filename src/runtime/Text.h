#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "runtime/Ref.h"

namespace quorin {

class Text;

constexpr uint32_t hashText(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash ? hash : 1;  // 0 stands for "not hashed yet".
}

/// A borrowed name with its hash: a record key, an event type, a member name. A literal is hashed by the
/// compiler. Like a `string_view`, it is for parameters and constants; store a `Text` or a `std::string`.
class Key {
public:
    template <size_t N>
    consteval Key(const char (&literal)[N]) : Key(std::string_view(literal, N - 1)) {}
    template <std::same_as<const char*> Pointer>
    constexpr Key(const Pointer& text) : Key(std::string_view(text)) {}
    constexpr Key(std::string_view text) : Key(text, hashText(text)) {}
    Key(const std::string& text) : Key(std::string_view(text)) {}
    constexpr Key(std::string_view text, uint32_t hash)
        : data_(text.data()), size_(static_cast<uint32_t>(text.size())), hash_(hash) {}

    constexpr const char* data() const { return data_; }
    constexpr uint32_t size() const { return size_; }
    constexpr uint32_t hash() const { return hash_; }
    constexpr std::string_view view() const { return {data_, size_}; }
    std::string str() const { return {data_, size_}; }

    friend constexpr bool operator==(Key a, Key b) { return a.hash_ == b.hash_ && a.view() == b.view(); }

private:
    const char* data_;
    uint32_t size_;
    uint32_t hash_;
};

/// The characters of a `Text`, which follow this header in the same allocation.
class TextData final : public Counted {
public:
    /// The two pieces joined, with one reference for the caller.
    static TextData* create(std::string_view head, std::string_view tail = {}, uint32_t hash = 0);
    static void operator delete(void* memory) { ::operator delete(memory); }

    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    uint32_t size() const { return size_; }
    std::string_view view() const { return {data(), size_}; }
    uint32_t hash() const { return hash_ ? hash_ : hash_ = hashText(view()); }

private:
    TextData(uint32_t size, uint32_t hash) : Counted(Kind::Text), size_(size), hash_(hash) {}
    void lastReferenceGone() override;

    uint32_t size_;
    mutable uint32_t hash_;
};

/// Immutable shared characters, as `Value`s and record keys hold them. It remembers its hash, so a stored
/// `Text` is as quick a key as a literal. Ordinary members are `std::string`s.
class Text {
public:
    Text() = default;
    explicit Text(std::string_view text) : data_(Ref<TextData>::adopt(TextData::create(text))) {}
    explicit Text(Ref<TextData> data) : data_(std::move(data)) {}
    static Text of(Key key) {
        return Text(Ref<TextData>::adopt(TextData::create(key.view(), {}, key.hash())));
    }

    std::string_view view() const { return data_ ? data_.get()->view() : std::string_view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return view().empty(); }
    Key key() const { return data_ ? Key(data_.get()->view(), data_.get()->hash()) : Key(""); }
    /// Null for a default-constructed text.
    TextData* data() const { return data_.get(); }

    operator Key() const { return key(); }
    operator std::string_view() const { return view(); }
    bool operator==(const Text& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }

private:
    Ref<TextData> data_;
};

}  // namespace quorin

template <>
struct fmt::formatter<quorin::Key> {
    constexpr auto parse(format_parse_context& context) { return context.begin(); }
    format_context::iterator format(quorin::Key key, format_context& context) const;
};

template <>
struct fmt::formatter<quorin::Text> : fmt::formatter<quorin::Key> {};
