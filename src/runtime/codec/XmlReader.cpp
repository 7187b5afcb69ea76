#include <algorithm>
#include <charconv>
#include <pugixml.hpp>
#include <unordered_set>

#include "runtime/Strings.h"
#include "runtime/codec/Limits.h"
#include "runtime/codec/Xml.h"

namespace quorin {
namespace {

// The parser would let a broken entity and text outside the root pass in silence, so it is told to leave
// entities alone and to report whatever stands at the top.
constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_fragment;
constexpr char32_t kLastCodePoint = 0x10FFFF;

char32_t characterOfEntity(std::string_view name) {
    constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [known, character] : kNamed) {
        if (name == known) return character;
    }
    if (name.starts_with('#')) {
        const bool isHex = name.starts_with("#x");
        const char* const end = name.data() + name.size();
        uint32_t code = 0;
        const auto [stop, error] = std::from_chars(name.data() + (isHex ? 2 : 1), end, code, isHex ? 16 : 10);
        if (error == std::errc() && stop == end && code <= kLastCodePoint) return code;
    }
    fail("bad XML: \"&{};\" is no entity", text::substring(name, 0, 20));
}

std::string resolveEntities(std::string_view raw) {
    std::string resolved;
    for (size_t start = raw.find('&'); start != raw.npos; start = raw.find('&')) {
        const size_t end = raw.find(';', start);
        if (end == raw.npos) fail("bad XML: an \"&\" starts no entity");
        resolved += raw.substr(0, start);
        text::appendCodePoint(resolved, characterOfEntity(raw.substr(start + 1, end - start - 1)));
        raw.remove_prefix(end + 1);
    }
    return resolved += raw;
}

pugi::xml_node onlyRoot(const pugi::xml_document& document) {
    pugi::xml_node root;
    for (const pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element) {
            if (root) fail("bad XML: <{}> is a second root element", node.name());
            root = node;
        } else if (!text::trimmedView(node.value()).empty()) {
            fail("bad XML: text stands outside the root element");
        }
    }
    if (!root) fail("bad XML: there is no root element");
    return root;
}

}  // namespace

/// Turns the parser's tree into `Xml` nodes.
class XmlReader {
public:
    static Ref<Xml> readElement(pugi::xml_node node, Xml::Blanks blanks, int depth) {
        if (depth > codec::kDeepestNesting) fail("bad XML: it is nested too deeply");

        const auto element = Xml::element(node.name());
        readAttributes(node, *element);
        for (const pugi::xml_node child : node.children()) {
            const bool isElement = child.type() == pugi::node_element;
            const auto made = isElement ? readElement(child, blanks, depth + 1) : readRun(child, blanks);
            if (made) element->children_.push_back(made);
        }
        return element;
    }

private:
    static void readAttributes(pugi::xml_node node, Xml& element) {
        std::unordered_set<std::string_view> names;
        for (const pugi::xml_attribute attribute : node.attributes()) {
            if (!names.insert(attribute.name()).second) {
                fail("bad XML: <{}> has the attribute \"{}\" twice", node.name(), attribute.name());
            }
            if (text::contains(attribute.value(), "<")) {
                fail("bad XML: the attribute \"{}\" holds a \"<\"", attribute.name());
            }
            element.attributes_.push_back({attribute.name(), resolveEntities(attribute.value())});
        }
    }

    /// Null for a run of which nothing is left.
    static Ref<Xml> readRun(pugi::xml_node node, Xml::Blanks blanks) {
        std::string_view raw = node.value();
        if (node.type() == pugi::node_cdata) return Xml::textRun(raw);
        if (blanks == Xml::Blanks::Trim) raw = text::trimmedView(raw);
        return raw.empty() ? nullptr : Xml::textRun(resolveEntities(raw));
    }
};

Ref<Xml> Xml::parse(std::string_view markup, Blanks blanks) {
    if (const size_t nul = markup.find('\0'); nul != markup.npos) fail("bad XML near byte {}: a NUL", nul);

    pugi::xml_document document;
    const auto outcome = document.load_buffer(markup.data(), markup.size(), kOptions, pugi::encoding_utf8);
    if (!outcome) fail("bad XML near byte {}: {}", outcome.offset, outcome.description());
    return XmlReader::readElement(onlyRoot(document), blanks, 1);
}

}  // namespace quorin
