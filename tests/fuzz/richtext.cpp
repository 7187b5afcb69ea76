// The markup of text fields and of rich text pages, which mail, notices and chat bring from the server.
#include "Harness.h"
#include "game/text/RichMarkup.h"
#include "platform/font/StyledText.h"

using namespace quorin;

namespace {

/// Reads a page's tree the way the paginator does: tags, their font attributes and picture sizes.
void walk(const Xml& node) {
    if (!node.isElement()) return;
    const std::string tag = RichMarkup::tagOf(node);
    TextFormat format;
    RichMarkup::applyEmphasis(format, tag);
    if (RichMarkup::takesFontAttributes(tag)) {
        RichMarkup::hexColor(node.attribute("color"));
        RichMarkup::length(node.attribute("size"), 20);
    }
    if (tag == "img") {
        RichMarkup::imageSide(node, "width", 300, 20);
        RichMarkup::imageSide(node, "height", 200, 20);
    }
    for (const Ref<Xml>& child : node.children()) walk(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view markup = fuzz::bytesOf(data, size);
    fuzz::run([&] {
        const StyledText styled = StyledText::fromMarkup(markup, TextFormat{});
        for (int i = 0; i < styled.length(); ++i) styled.formatAt(i);
    });
    fuzz::run([&] {
        RichMarkup::isRich(markup);
        walk(*RichMarkup::parse(markup));
        RichMarkup::escape(markup);
    });
    return 0;
}
