#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

/// An XML element or a run of text. It can be changed in place, and travels as a `Value`
/// (`value.as<Xml>()`).
class Xml final : public Object {
public:
    struct Attribute {
        std::string name;
        std::string value;
    };

    /// `Trim` drops the white space around each run of text, and the runs that hold nothing else.
    enum class Blanks { Trim, Keep };

    /// The root element. Comments and declarations are dropped, entities resolved. Throws an `Error` for
    /// whatever is not well-formed, a bare "&" included.
    static Ref<Xml> parse(std::string_view markup, Blanks blanks = Blanks::Trim);
    static Ref<Xml> element(std::string_view name);
    static Ref<Xml> textRun(std::string_view text);
    /// Whether an element or attribute may be called so.
    static bool isName(std::string_view name);
    /// The text with entities for &, <, > and both quotes.
    static std::string escape(std::string_view text);

    Xml() : Object(Freed::AtOnce) {}

    bool isElement() const { return !name_.empty(); }
    bool isText() const { return name_.empty(); }
    /// As written; "" for a run of text.
    const std::string& name() const { return name_; }

    /// A run's text, or all the text inside an element.
    std::string text() const;
    /// Replaces a run's text, or an element's whole content.
    void setText(std::string_view text);

    /// In the order of writing.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    bool hasAttribute(std::string_view name) const;
    std::string attribute(std::string_view name, std::string_view fallback = "") const;
    /// The fallback stands in for an attribute that is missing, empty or no number.
    double number(std::string_view name, double fallback = kNaN) const;
    void setAttribute(std::string_view name, std::string_view value);
    void removeAttribute(std::string_view name);

    /// Elements and runs of text, in order. Walk a copy if the walk can change them.
    const std::vector<Ref<Xml>>& children() const { return children_; }
    /// The child elements of that name; all of them for "".
    std::vector<Ref<Xml>> elements(std::string_view name = "") const;
    /// The first child element of that name, or null.
    Ref<Xml> child(std::string_view name) const;
    /// Both throw for a child that holds this element. `index` is clamped.
    void appendChild(const Ref<Xml>& child);
    void insertChild(int index, const Ref<Xml>& child);
    void removeChild(const Ref<Xml>& child);

    /// Text that parses to an equal node.
    std::string toMarkup() const;
    std::string toText() const override;

    /// Besides the listed members, "@width" reads and writes the attribute `width`.
    Value getMember(Key name) override;
    void setMember(Key name, const Value& value) override;
    bool hasMember(Key name) const override;

private:
    friend class XmlReader;

    template <class Visit>
    void forEachNode(Visit visit) const;
    void writeMarkup(std::string& markup, int depth) const;

    std::string name_;
    std::string text_;
    std::vector<Attribute> attributes_;
    std::vector<Ref<Xml>> children_;
};

}  // namespace quorin
