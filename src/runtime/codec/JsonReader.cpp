// The library measures its empty stack from a null pointer, which is harmless but stops UBSan.
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#pragma clang attribute pop

#include <algorithm>
#include <charconv>
#include <vector>

#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Limits.h"

namespace quorin::json {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kEscapeSize = 6;

/// The texts met lately. A table repeats its keys and many of its cells in every row, and they can all share
/// their characters.
class RecentTexts {
public:
    explicit RecentTexts(size_t documentSize) : texts_(documentSize < kSmallDocument ? 64 : 4096) {}

    Value get(std::string_view characters) {
        if (characters.size() > kLongestShared) return characters;
        const Key key(characters);
        Ref<TextData>& recent = texts_[key.hash() & (texts_.size() - 1)];
        const TextData* text = recent.get();
        if (!text || text->hash() != key.hash() || text->view() != characters) {
            recent = Ref<TextData>::adopt(TextData::create(characters, {}, key.hash()));
        }
        return recent;
    }

private:
    static constexpr size_t kSmallDocument = 16384;
    static constexpr size_t kLongestShared = 32;

    std::vector<Ref<TextData>> texts_;
};

/// Takes the parser's events. Keys and values wait on a stack until their container closes, so that it is
/// allocated once, at its final size.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    explicit Builder(size_t documentSize) : texts_(documentSize) {}

    Value result() const { return stack_.back(); }

    bool Null() { return push(nullptr); }
    bool Bool(bool flag) { return push(flag); }
    // The parser's own conversion of fractions is not exact.
    bool RawNumber(const char* digits, size_t size, bool) {
        if (int whole = 0; std::from_chars(digits, digits + size, whole).ptr == digits + size && whole != 0) {
            return push(whole);
        }
        double number = 0;
        const bool isInRange = std::from_chars(digits, digits + size, number).ec == std::errc();
        return push(isInRange ? number : toNumber({digits, size}));
    }
    bool String(const char* characters, size_t size, bool) { return push(texts_.get({characters, size})); }

    bool StartObject() { return open(); }
    bool EndObject(size_t members) {
        const auto record = make<Record>();
        record->reserve(members);
        const auto first = stack_.end() - 2 * members;
        for (auto member = first; member != stack_.end(); member += 2) {
            record->setShared(member[0].toKey(), std::move(member[1]));
        }
        return close(first, record);
    }

    bool StartArray() { return open(); }
    bool EndArray(size_t items) {
        const auto first = stack_.end() - items;
        return close(first,
                     make<List>(std::vector(std::move_iterator(first), std::move_iterator(stack_.end()))));
    }

private:
    bool push(Value value) {
        stack_.push_back(std::move(value));
        return true;
    }
    bool open() { return ++depth_ <= codec::kDeepestNesting; }
    bool close(std::vector<Value>::iterator firstMember, Value container) {
        --depth_;
        stack_.erase(firstMember, stack_.end());
        return push(std::move(container));
    }

    RecentTexts texts_;
    std::vector<Value> stack_;
    int depth_ = 0;
};

/// The parser refuses the escape of half a pair, but lets the same half pass as raw bytes.
std::string unescapeSurrogates(std::string_view text) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const std::string_view next = text.substr(at, kEscapeSize);
        uint16_t unit = 0;
        if (next.starts_with("\\u")) std::from_chars(next.data() + 2, next.data() + next.size(), unit, 16);

        if (unit >= 0xD800 && unit <= 0xDFFF) {
            text::appendCodePoint(result, unit);
            at += kEscapeSize;
        } else {
            const size_t size = next[0] == '\\' ? 2 : 1;
            result += next.substr(0, size);
            at += size;
        }
    }
    return result;
}

rapidjson::ParseResult parseInto(std::string_view text, Value& value) {
    Builder builder(text.size());
    rapidjson::MemoryStream stream(text.data(), text.size());
    const auto outcome = rapidjson::Reader().Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, builder);
    if (outcome.IsError()) return outcome;
    // It takes a NUL for the end of the text.
    if (stream.Tell() < text.size()) return {rapidjson::kParseErrorDocumentRootNotSingular, stream.Tell()};
    value = builder.result();
    return outcome;
}

}  // namespace

Value parse(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    Value value;
    auto outcome = parseInto(text, value);
    if (outcome.Code() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid) {
        outcome = parseInto(unescapeSurrogates(text), value);
    }
    if (!outcome.IsError()) return value;

    const bool isTooDeep = outcome.Code() == rapidjson::kParseErrorTermination;
    fail("bad JSON near byte {}: {}", outcome.Offset(),
         isTooDeep ? "It is nested too deeply." : rapidjson::GetParseError_En(outcome.Code()));
}

}  // namespace quorin::json
