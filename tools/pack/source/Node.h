#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry/Rect.h"
#include "runtime/Value.h"

namespace quorin::pack {

/// Where something is written.
struct Place {
    /// "content/libraries/ui/bag.yaml:12"
    std::string text() const;

    std::shared_ptr<const std::string> file;
    int line = 0;
};

/// A fault in the content, whose text begins with its place.
class Mistake : public Error {
public:
    using Error::Error;
};

/// One value of a YAML source that remembers its place, so that every complaint can name file and line.
/// It never changes, and a copy shares it. The readers throw a `Mistake` for a value of another shape.
class Node {
public:
    struct Entry;
    enum class Kind { Missing, Null, Scalar, List, Map };

    /// A value that would stand for more than this many, counting every use of a shared one, is refused: a
    /// table of aliases of aliases would otherwise fill the memory when it is written out.
    static constexpr size_t kMostValues = 1'000'000;
    /// Lists and maps inside each other, counted the same way.
    static constexpr int kDeepest = 100;
    /// The texts that a value stands for, its keys too, counted the same way: a long text used again and
    /// again would fill the memory as well.
    static constexpr size_t kMostBytes = 64 << 20;

    Node() = default;
    static Node null(Place place);
    /// A quoted scalar is a text, whatever it looks like.
    static Node scalar(Place place, std::string text, bool isQuoted = false);
    static Node list(Place place, std::vector<Node> items);
    static Node map(Place place, std::vector<Entry> entries);

    static Node parse(const std::string& yaml, const std::string& fileName);

    Kind kind() const;
    bool isScalar() const { return kind() == Kind::Scalar; }
    bool isList() const { return kind() == Kind::List; }
    bool isMap() const { return kind() == Kind::Map; }
    bool isQuoted() const;
    bool isNumber() const;
    /// "#rrggbb"
    bool isColor() const;
    /// Neither missing nor null.
    explicit operator bool() const { return kind() > Kind::Null; }
    const Place& place() const;
    /// How many values this one stands for, itself included, and how deep they are nested.
    size_t weight() const;
    int depth() const;
    /// How many bytes of text it stands for, counted as `weight` is.
    size_t bytes() const;

    /// Missing when there is no such key, or this is no map.
    Node operator[](std::string_view key) const;
    /// `[]` for a key that must be given.
    Node required(std::string_view key) const;
    /// These two give nothing for what is missing or null.
    std::span<const Node> items() const;
    std::span<const Entry> entries() const;
    /// The items of a list, or else the value alone.
    std::vector<Node> oneOrMany() const;

    const std::string& text() const;
    double number() const;
    int whole() const;
    uint32_t color() const;
    /// [x, y], or one number for both.
    Point point() const;
    /// [x, y, width, height]
    Rect rect() const;
    std::string textOr(std::string_view fallback) const { return *this ? text() : std::string(fallback); }
    double numberOr(double fallback) const { return *this ? number() : fallback; }
    Point pointOr(Point fallback) const { return *this ? point() : fallback; }
    /// False for what is missing, null, false, 0 or empty.
    bool isOn() const;

    /// As the engine stores it. A colour becomes a number.
    Value toValue() const;
    /// Tells contents apart, wherever they are written.
    std::string digest() const;

    /// This map with the entries of `over` in place of its own. Maps that meet are merged in the same way,
    /// until `depth` levels are done.
    Node merged(const Node& over, int depth = 1) const;
    Node without(std::initializer_list<std::string_view> keys) const;
    /// A map of one entry, at this node's place.
    Node under(std::string_view key) const;
    /// Refuses any key that is not among the blank-separated words.
    void allowOnly(std::string_view words) const;

    template <class... Parts>
    [[noreturn]] void refuse(fmt::format_string<Parts...> format, Parts&&... parts) const {
        throw Mistake(place().text() + ": " + fmt::format(format, std::forward<Parts>(parts)...));
    }

private:
    struct Data;

    explicit Node(Data data);
    /// Refuses a value beyond the bounds above.
    Node bounded() const;
    void describe(std::string& out) const;

    std::shared_ptr<const Data> data_;
};

struct Node::Entry {
    const std::string& name() const { return key.text(); }

    Node key;
    Node value;
};

/// `word` is one of the blank-separated `words`.
bool isAmong(std::string_view word, std::string_view words);
std::vector<std::string> wordsOf(std::string_view text);

}  // namespace quorin::pack
