/*
 * Builds, searches, changes and writes trees of XML nodes. A node is either an element, with a
 * name, attributes and children, or a run of text, and `isText` tells which. Names are checked in
 * `element` and `setAttribute`, while texts are held plain and escaped only in `writeMarkup`.
 * `forEachNode` carries both `text` and the test in `insertChild` that keeps the tree free of
 * cycles. The member methods at the end map names such as "@id" to attributes and leave others to
 * `Object`.
 */
#include "runtime/codec/Xml.h"

#include <algorithm>

#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "runtime/codec/Limits.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Xml>("runtime.Xml")
                        .factory([](std::string markup) { return Xml::parse(markup); })
                        .property("name", [](Xml& node) { return node.name(); })
                        .property("isText", &Xml::isText)
                        .property("text", &Xml::text, [](Xml& node, std::string text) { node.setText(text); })
                        .method("attribute", [](Xml& node, std::string name) { return node.attribute(name); })
                        .method("children", [](Xml& node) { return node.children(); })
                        .method("child", [](Xml& node, std::string name) { return node.child(name); })
                        .method("appendChild",
                                [](Xml& node, Value child) {
                                    // A child that is no node goes in as a run of text made from
                                    // its string form.
                                    const auto given = child.as<Xml>();
                                    node.appendChild(given ? given : Xml::textRun(child.str()));
                                })
                        .method("removeChild", [](Xml& node, Ref<Xml> child) { node.removeChild(child); })
                        .method("toString", &Xml::toMarkup);

// A range of characters, both ends included.
struct Span {
    char32_t first;
    char32_t last;
};

// The two classes of name characters of XML 1.0, without the colon.
constexpr Span kNameStarts[] = {{'A', 'Z'},       {'_', '_'},       {'a', 'z'},        {0xC0, 0xD6},
                                {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},    {0x37F, 0x1FFF},
                                {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},  {0x3001, 0xD7FF},
                                {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
// Allowed only after the first character, in addition to `kNameStarts`.
constexpr Span kNameFollowers[] = {{'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

bool isWithin(char32_t character, std::span<const Span> spans) {
    return std::ranges::any_of(spans,
                               [=](Span span) { return character >= span.first && character <= span.last; });
}

/// A name in markup may also have a prefix before a colon.
void checkName(std::string_view name) {
    // The pieces are checked one by one, so "a:b" passes although `isName` refuses a colon.
    for (const std::string& piece : text::split(name, ":")) {
        if (!Xml::isName(piece)) fail("bad XML: \"{}\" is no name", name);
    }
}

/// The attribute that a member name stands for, or "".
std::string_view attributeNameOf(Key member) {
    // "@id" gives "id". A bare "@" gives "" and so is treated as an ordinary member.
    return member.view().starts_with('@') ? member.view().substr(1) : "";
}

}  // namespace

Ref<Xml> Xml::element(std::string_view name) {
    checkName(name);
    const auto node = make<Xml>();
    node->name_ = name;
    return node;
}

Ref<Xml> Xml::textRun(std::string_view text) {
    const auto node = make<Xml>();
    node->text_ = text;
    return node;
}

bool Xml::isName(std::string_view name) {
    for (size_t offset = 0; offset < name.size();) {
        // Must be settled before `nextCodePoint` moves `offset` on.
        const bool isFirst = offset == 0;
        const char32_t character = text::nextCodePoint(name, offset);
        if (!isWithin(character, kNameStarts) && (isFirst || !isWithin(character, kNameFollowers)))
            return false;
    }
    return !name.empty();
}

// Going byte by byte is enough, as UTF-8 uses no ASCII byte inside a longer character. Quotes are
// replaced because the same method serves attribute values.
std::string Xml::escape(std::string_view text) {
    std::string escaped;
    for (const char byte : text) {
        switch (byte) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            case '\0': escaped += "&#0;"; break;
            default: escaped += byte;
        }
    }
    return escaped;
}

/// This node and all below it, in the order of writing.
template <class Visit>
void Xml::forEachNode(Visit visit) const {
    // A list of its own instead of recursion, so that a deep tree cannot exhaust the call stack.
    std::vector<const Xml*> waiting{this};
    while (!waiting.empty()) {
        const Xml* node = waiting.back();
        waiting.pop_back();
        visit(*node);
        // Pushed last to first, so that the first child is taken next. `text` relies on this to
        // join the runs in reading order.
        for (size_t i = node->children_.size(); i-- > 0;) waiting.push_back(node->children_[i].get());
    }
}

std::string Xml::text() const {
    std::string all;
    forEachNode([&](const Xml& node) { all += node.text_; });
    return all;
}

// On an element, this replaces all children, nested elements included. An empty text leaves none,
// so the element is then written as `<a/>`.
void Xml::setText(std::string_view text) {
    if (isText()) {
        text_ = text;
        return;
    }
    children_.clear();
    if (!text.empty()) children_.push_back(textRun(text));
}

bool Xml::hasAttribute(std::string_view name) const {
    return std::any_of(attributes_.begin(), attributes_.end(),
                       [=](const Attribute& held) { return held.name == name; });
}

// The fallback is for a missing attribute only; one that is present but empty gives "".
std::string Xml::attribute(std::string_view name, std::string_view fallback) const {
    for (const Attribute& held : attributes_) {
        if (held.name == name) return held.value;
    }
    return std::string(fallback);
}

double Xml::number(std::string_view name, double fallback) const {
    const std::string value = attribute(name);
    // A missing attribute reads as "", so it takes the fallback just as a blank one does.
    return text::trimmedView(value).empty() ? fallback : givenOr(toNumber(value), fallback);
}

// A new value keeps the attribute's place in the markup; a new name goes to the end.
void Xml::setAttribute(std::string_view name, std::string_view value) {
    if (isText()) fail("a run of text has no attributes");
    checkName(name);
    for (Attribute& held : attributes_) {
        if (held.name != name) continue;
        held.value = value;
        return;
    }
    attributes_.push_back({std::string(name), std::string(value)});
}

void Xml::removeAttribute(std::string_view name) {
    // `name` may view the name of a held attribute. `erase_if` moves the attributes about, so the
    // comparison needs a copy of its own.
    std::erase_if(attributes_,
                  [name = std::string(name)](const Attribute& held) { return held.name == name; });
}

// Looks at direct children only, and an empty `name` matches any element.
std::vector<Ref<Xml>> Xml::elements(std::string_view name) const {
    std::vector<Ref<Xml>> found;
    for (const auto& node : children_) {
        if (node->isElement() && (name.empty() || node->name_ == name)) found.push_back(node);
    }
    return found;
}

Ref<Xml> Xml::child(std::string_view name) const {
    const auto found = elements(name);
    return found.empty() ? nullptr : found.front();
}

void Xml::appendChild(const Ref<Xml>& child) {
    insertChild(static_cast<int>(children_.size()), child);
}

// Nothing here takes the child out of a node that already holds it, so one node can hang in
// several places.
void Xml::insertChild(int index, const Ref<Xml>& child) {
    if (isText()) fail("a run of text has no children");
    // Searching the child's whole tree catches both the node itself and any ancestor of it. A
    // cycle would keep `forEachNode` running without end.
    child->forEachNode([this](const Xml& node) {
        if (&node == this) fail("<{}> cannot be put inside itself", name_);
    });
    // An index out of range goes to the nearer end: with three children, -1 becomes 0 and 9
    // becomes 3.
    children_.insert(children_.begin() + std::clamp(index, 0, static_cast<int>(children_.size())), child);
}

void Xml::removeChild(const Ref<Xml>& child) {
    // `child` may be one of the very references that are moved about.
    std::erase(children_, Ref(child));
}

std::string Xml::toMarkup() const {
    std::string markup;
    writeMarkup(markup, 1);
    return markup;
}

// Recursive, hence the limit. `depth` starts at 1, so 512 nested elements are written and the
// 513th fails; runs of text return before the test.
void Xml::writeMarkup(std::string& markup, int depth) const {
    if (isText()) {
        markup += escape(text_);
        return;
    }
    if (depth > codec::kDeepestNesting) fail("cannot write XML: it is nested too deeply");

    markup += '<' + name_;
    for (const auto& [name, value] : attributes_) markup += fmt::format(" {}=\"{}\"", name, escape(value));
    // Counts children, not characters: an element that holds an empty run of text is written as
    // `<a></a>`.
    if (children_.empty()) {
        markup += "/>";
        return;
    }
    markup += '>';
    for (const auto& node : children_) node->writeMarkup(markup, depth + 1);
    markup += "</" + name_ + '>';
}

// A run of text comes back unescaped here, unlike in `toMarkup`.
std::string Xml::toText() const {
    return isText() ? text_ : toMarkup();
}

Value Xml::getMember(Key name) {
    const auto wanted = attributeNameOf(name);
    if (wanted.empty()) return Object::getMember(name);
    // A missing attribute gives an empty `Value`, which a caller can tell from an attribute that
    // holds "".
    return hasAttribute(wanted) ? attribute(wanted) : Value();
}

void Xml::setMember(Key name, const Value& value) {
    const auto wanted = attributeNameOf(name);
    // Attributes hold only text, so the value is stored in its string form.
    wanted.empty() ? Object::setMember(name, value) : setAttribute(wanted, value.str());
}

bool Xml::hasMember(Key name) const {
    return hasAttribute(attributeNameOf(name)) || Object::hasMember(name);
}

}  // namespace quorin
