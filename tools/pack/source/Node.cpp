/*
 * Keeps values as immutable trees whose branches may be shared between many parents. A list or map
 * adds up weight, depth and bytes from the totals of its children when it is made, and bounded()
 * refuses it there, before anything larger can be built on it. The readers check the shape and
 * complain at the node's own place. Operations that seem to change a map, such as merged() and
 * without(), build a new one through map() and so pass the same bounds.
 */
#include "source/Node.h"

#include <algorithm>
#include <cmath>

#include "runtime/Strings.h"
#include "runtime/codec/Md5.h"

namespace quorin::pack {

struct Node::Data {
    Kind kind;
    Place place;
    std::string text;
    bool isQuoted = false;
    std::vector<Node> items;
    std::vector<Entry> entries;
    size_t weight = 1;
    int depth = 1;
    // Starts from the text, which has to be declared before it to be set by then.
    size_t bytes = text.size();

    void add(const Node& child) {
        weight += child.weight();
        depth = std::max(depth, child.depth() + 1);
        bytes += child.bytes();
    }
};

std::string Place::text() const {
    return file ? fmt::format("{}:{}", *file, line) : "content";
}

bool isAmong(std::string_view word, std::string_view words) {
    // A hit counts only between blanks or the ends: "style" is found in "styles pieces", but an s
    // follows, so the search goes on. An empty word is never among them.
    for (size_t at = words.find(word); !word.empty() && at != words.npos; at = words.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || words[at - 1] == ' ') && (end == words.size() || words[end] == ' ')) return true;
    }
    return false;
}

std::vector<std::string> wordsOf(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n";
    std::vector<std::string> words;
    for (size_t at = text.find_first_not_of(kBlanks); at != text.npos;) {
        const size_t end = text.find_first_of(kBlanks, at);
        // For the last word `end` is npos: substr() cuts the length to fit, and the next search
        // finds nothing, which ends the loop.
        words.emplace_back(text.substr(at, end - at));
        at = text.find_first_not_of(kBlanks, end);
    }
    return words;
}

Node::Node(Data data) : data_(std::make_shared<const Data>(std::move(data))) {}

Node Node::null(Place place) {
    return Node(Data{Kind::Null, std::move(place)});
}

Node Node::scalar(Place place, std::string text, bool isQuoted) {
    return Node(Data{Kind::Scalar, std::move(place), std::move(text), isQuoted});
}

Node Node::list(Place place, std::vector<Node> items) {
    Data data{.kind = Kind::List, .place = std::move(place), .items = std::move(items)};
    for (const Node& item : data.items) data.add(item);
    return Node(std::move(data)).bounded();
}

Node Node::map(Place place, std::vector<Entry> entries) {
    Data data{.kind = Kind::Map, .place = std::move(place), .entries = std::move(entries)};
    for (const Entry& entry : data.entries) {
        data.add(entry.value);
        data.bytes += entry.key.bytes();
    }
    // Each key counts as a value as well: {a: 1, b: 2} weighs 1 + 2 + 2 = 5 and has 4 bytes.
    data.weight += data.entries.size();
    return Node(std::move(data)).bounded();
}

Node Node::bounded() const {
    // Sharing keeps the memory small while the weight grows: a list of ten uses of one scalar
    // weighs 11, ten uses of that list 111, and the sixth such level, at 1111111, is refused.
    if (weight() > kMostValues)
        refuse("this stands for more than {} values, counting each use of a shared one", kMostValues);
    if (depth() > kDeepest) refuse("this is nested more than {} levels deep", kDeepest);
    if (bytes() > kMostBytes)
        refuse("this stands for more than {} bytes of text, counting each use of a shared one", kMostBytes);
    return *this;
}

Node::Kind Node::kind() const {
    return data_ ? data_->kind : Kind::Missing;
}

bool Node::isQuoted() const {
    return data_ && data_->isQuoted;
}

bool Node::isNumber() const {
    if (!isScalar() || isQuoted() || data_->text.empty()) return false;
    // An id such as 007 keeps its zeros.
    const std::string& text = data_->text;
    if (text.size() > 1 && text[0] == '0' && std::isdigit(static_cast<unsigned char>(text[1]))) return false;
    return std::isfinite(toNumber(text));
}

bool Node::isColor() const {
    // Quotes make no difference here: after a blank, YAML takes a bare # for the start of a
    // comment, so a colour has to be quoted.
    return isScalar() && text().size() == 7 && text()[0] == '#' &&
           text().find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

const Place& Node::place() const {
    static const Place nowhere;
    return data_ ? data_->place : nowhere;
}

size_t Node::weight() const {
    return data_ ? data_->weight : 0;
}

int Node::depth() const {
    return data_ ? data_->depth : 0;
}

size_t Node::bytes() const {
    return data_ ? data_->bytes : 0;
}

Node Node::operator[](std::string_view key) const {
    if (!isMap()) return {};
    for (const Entry& entry : data_->entries) {
        // Compares the stored text directly, without the check in text(). Of two equal keys the
        // first counts.
        if (entry.key.data_->text == key) return entry.value;
    }
    return {};
}

Node Node::required(std::string_view key) const {
    const Node value = (*this)[key];
    // A key that is there but null is refused too.
    if (!value) refuse("\"{}\" is missing", key);
    return value;
}

std::span<const Node> Node::items() const {
    if (!*this) return {};
    if (!isList()) refuse("expected a list");
    // The span points into the shared data, so a node that holds it has to live as long as the
    // span is used; entries() and text() are alike in this.
    return data_->items;
}

std::span<const Node::Entry> Node::entries() const {
    if (!*this) return {};
    if (!isMap()) refuse("expected names with values");
    return data_->entries;
}

std::vector<Node> Node::oneOrMany() const {
    if (!*this) return {};
    return isList() ? data_->items : std::vector{*this};
}

const std::string& Node::text() const {
    if (!isScalar()) refuse("expected a text");
    return data_->text;
}

double Node::number() const {
    // Quotes do not matter here, unlike in isNumber(): a quoted "12" reads as 12. An empty text
    // becomes NaN and is refused below.
    const double number = isScalar() && !text().empty() ? toNumber(text()) : kNaN;
    if (!std::isfinite(number)) refuse("expected a number{}", isScalar() ? ", not " + text() : "");
    return number;
}

int Node::whole() const {
    if (number() != toInt(number())) refuse("expected a whole number, not {}", text());
    return toInt(number());
}

uint32_t Node::color() const {
    // "#ff8000" gives 16744448, and a plain number is taken as the colour's value.
    return toUint(isColor() ? parseInt(text().substr(1), 16) : number());
}

Point Node::point() const {
    if (isScalar()) return {number(), number()};
    if (!isList() || items().size() != 2) refuse("expected [x, y]");
    return {items()[0].number(), items()[1].number()};
}

Rect Node::rect() const {
    if (!isList() || items().size() != 4) refuse("expected [x, y, width, height]");
    return {items()[0].number(), items()[1].number(), items()[2].number(), items()[3].number()};
}

bool Node::isOn() const {
    // Quoted or not, "false" and "0" are off. "0.0" is on, and so is an empty list or map.
    return *this && (!isScalar() || (!text().empty() && text() != "false" && text() != "0"));
}

Value Node::toValue() const {
    if (isList()) {
        const Value list = Value::list();
        for (const Node& item : items()) list.push(item.toValue());
        return list;
    }
    if (isMap()) {
        const Value record = Value::record();
        for (const Entry& entry : entries()) {
            // Null entries are left out of a record, whereas a null in a list stays, so that the
            // items after it keep their positions.
            if (entry.value) record.set(entry.name(), entry.value.toValue());
        }
        return record;
    }
    if (!isScalar()) return nullptr;
    // Asked before the quotes are looked at, so a quoted colour becomes a number, while a quoted
    // 12 or true stays a text.
    if (isColor()) return color();
    if (isNumber()) return number();
    if (!isQuoted() && (text() == "true" || text() == "false")) return text() == "true";
    return text();
}

void Node::describe(std::string& out) const {
    // One letter for the kind, from 'a' for missing to 'e' for a map. The place is left out, so
    // moving a value to another line keeps its digest.
    out += static_cast<char>('a' + static_cast<int>(kind()));
    if (!data_) return;

    // Quoting is part of the content, as it decides between the text "12" and the number 12.
    out += data_->isQuoted ? '"' : ' ';
    out += data_->text;
    for (const Node& item : data_->items) item.describe(out);
    for (const Entry& entry : data_->entries) {
        entry.key.describe(out);
        entry.value.describe(out);
    }
    // Closes each value, so that [ab] and [a, b] are described differently.
    out += '\0';
}

std::string Node::digest() const {
    std::string description;
    describe(description);
    return md5Hex(description);
}

Node Node::merged(const Node& over, int depth) const {
    std::vector<Entry> result(entries().begin(), entries().end());
    for (const Entry& entry : over.entries()) {
        const auto known = std::ranges::find(result, entry.name(), &Entry::name);
        if (known == result.end()) {
            result.push_back(entry);
        } else if (depth > 1 && known->value.isMap() && entry.value.isMap()) {
            // Uses up one level: with a depth of 3, maps meet at the top and at two levels below
            // it, and anything deeper is replaced whole.
            known->value = known->value.merged(entry.value, depth - 1);
        } else {
            *known = entry;
        }
    }
    // Known keys keep their position and new ones follow: {a: 1, b: 2} under {b: 3, c: 4} gives
    // {a: 1, b: 3, c: 4}.
    return map(over ? over.place() : place(), std::move(result));
}

Node Node::without(std::initializer_list<std::string_view> keys) const {
    std::vector<Entry> kept;
    for (const Entry& entry : entries()) {
        if (std::ranges::find(keys, entry.name()) == keys.end()) kept.push_back(entry);
    }
    // Gives a map even for a missing or null node, then an empty one; a list or a scalar is
    // refused by entries().
    return map(place(), std::move(kept));
}

Node Node::under(std::string_view key) const {
    return map(place(), {{scalar(place(), std::string(key)), *this}});
}

void Node::allowOnly(std::string_view words) const {
    for (const Entry& entry : entries()) {
        if (!isAmong(entry.name(), words)) {
            // Refused through the key, so that the complaint names its line and not that of the
            // map.
            entry.key.refuse("\"{}\" means nothing here; known are: {}", entry.name(), words);
        }
    }
}

}  // namespace quorin::pack
