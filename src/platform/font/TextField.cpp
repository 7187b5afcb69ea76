/*
 * Shows a `TextBlock` on the display tree by way of a cached texture. `render` draws the
 * background, the text and the border in that order, and `renderText` rasterises the block again
 * when its revision has moved on or the pixel density has settled on a new value. Setters and the
 * wheel only change the block, and the next render notices by the revision. The field owns its
 * texture and disposes it before taking another.
 */
#include "platform/font/TextField.h"

#include "platform/display/NativeStage.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/Picture.h"
#include "runtime/ClassInfo.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

using F = TextField;

// Reading `htmlText` gives the plain text, since the markup itself is not kept.
const auto kClass =
    defineClass<TextField, DisplayObject>("display.TextField")
        .constructor<>()
        .property("text", &F::text, [](F& self, const std::string& text) { self.setText(text); })
        .property("htmlText", &F::text, [](F& self, const std::string& markup) { self.setHtmlText(markup); })
        .property("defaultTextFormat", &F::defaultTextFormat, &F::setDefaultTextFormat)
        .property("textColor", &F::textColor, &F::setTextColor)
        .property("filters", &F::filters, &F::setFilters)
        .property("wordWrap", &F::wordWrap, &F::setWordWrap)
        .property("autoSize", &F::autoSize, &F::setAutoSize)
        .property("textWidth", &F::textWidth)
        .property("textHeight", &F::textHeight)
        .property("numLines", [](F& self) { return self.block().numLines(); })
        .property(
            "scrollLine", [](F& self) { return self.block().scrollLine(); },
            [](F& self, int line) { self.block().setScrollLine(line); })
        .property("maxScrollLine", [](F& self) { return self.block().maxScrollLine(); })
        .field("background", &F::background)
        .field("backgroundColor", &F::backgroundColor)
        .field("border", &F::border)
        .field("borderColor", &F::borderColor);

constexpr int kLinesPerNotch = 3;
/// Every GPU takes a texture of this side. A larger text is rasterised more coarsely.
constexpr double kLongestSide = 4000;

}  // namespace

TextField::TextField() {
    // The listener lives inside this field, so it needs no reference to it and forms no cycle.
    addEventListener(NativeStage::EVENT_WHEEL,
                     [this](const Event& event) { wheelHandle(event.data.toInt()); });
}

// Delegates so that the wheel listener is registered here too, then replaces the default block
// with an auto-sized one.
TextField::TextField(std::string_view text, TextFormat format) : TextField() {
    block_ = TextBlock(text, std::move(format));
}

// `render` returns early on a disposed field, so no new texture is made after this.
void TextField::dispose() {
    dropTexture();
    DisplayObject::dispose();
}

// The width is given as it appears after scaling: 200 at a scale of 2 makes a box of 100. A scale
// of 0 gives infinity or NaN, which the block ignores.
void TextField::setWidth(double width) {
    block_.setWidth(width / std::abs(scaleX()));
}

void TextField::setHeight(double height) {
    block_.setHeight(height / std::abs(scaleY()));
}

void TextField::render(Painter& painter) {
    if (isDisposed()) return;
    const Rect all = box();
    if (background) fill(painter, all, backgroundColor);
    renderText(painter);
    if (!border) return;

    fill(painter, {0, 0, all.width, 1}, borderColor);
    fill(painter, {0, all.height - 1, all.width, 1}, borderColor);
    // The sides leave out the rows that the top and bottom lines cover, so no corner is painted
    // twice: in a box 50 high they start at 1 and are 48 long.
    fill(painter, {0, 1, 1, all.height - 2}, borderColor);
    fill(painter, {all.width - 1, 1, 1, all.height - 2}, borderColor);
}

void TextField::fill(Painter& painter, const Rect& area, uint32_t color) const {
    const Rect inside = area.intersection(box());
    if (!inside.isEmpty()) painter.drawQuad(nullptr, inside, color);
}

void TextField::renderText(Painter& painter) {
    const Matrix toPixels = painter.toPixels();
    if (block_.length() == 0) return dropTexture();
    // A field scaled to nothing has no inverse to snap with. The texture is kept for when it shows
    // again.
    if (!toPixels.isInvertible()) return;

    // While it is being scaled the old picture is stretched; a sharp one is made once it holds still.
    const double density = std::max(std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
    // Must run at every render, since it also stores the density for the next comparison. With a
    // texture made at 1 and renders at 1.5, 2 and 2, the first two stretch it and the third makes
    // a new one.
    const bool holdsStill = std::exchange(lastDensity_, density) == density;
    if (!texture_ || textureRevision_ != block_.revision() || (holdsStill && density != textureDensity_)) {
        rasterize(density);
    }

    // Glyphs that straddle pixels would blur.
    const Point corner = toPixels.transformPoint(textureArea_.topLeft());
    const Point snapped = toPixels.inverted().transformPoint({std::round(corner.x), std::round(corner.y)});
    painter.drawQuad(texture_.get(), {snapped.x, snapped.y, textureArea_.width, textureArea_.height});
}

void TextField::rasterize(double density) {
    const Point reach = block_.filterReach();
    const Rect area = box().inflated(reach.x, reach.y);
    // Lowers the density for a large text: an area 8000 wide at density 1 is rasterised at 0.5 and
    // stretched when drawn.
    const double scale = std::min(density, kLongestSide / std::max(area.width, area.height));
    // Whole pixels, because `TextBlock::paint` rounds the corner that it is given, and the text
    // would otherwise shift against `textureArea_`.
    const Point margin{std::ceil(reach.x * scale), std::ceil(reach.y * scale)};
    const Point size = box().bottomRight() * scale + margin * 2;

    // `toInt` cuts off the fraction, so the extra pixel makes room for the part that `paint`
    // rounds up.
    const auto picture = make<Picture>(toInt(size.x) + 1, toInt(size.y) + 1);
    block_.paint(*picture, margin, scale);
    dropTexture();
    texture_ = Texture::fromPicture(*picture);
    textureArea_ = {-margin.x / scale, -margin.y / scale, picture->width() / scale,
                    picture->height() / scale};
    textureRevision_ = block_.revision();
    // Stores the density that was asked for, not the lowered scale. Otherwise a large text would
    // never match and would be rasterised at every render.
    textureDensity_ = density;
}

void TextField::dropTexture() {
    // Empties the member before disposing, so calling this without a texture does nothing.
    if (const auto old = std::exchange(texture_, nullptr)) old->dispose();
}

void TextField::wheelHandle(int notches) {
    if (block_.maxScrollLine() > 0) block_.setScrollLine(block_.scrollLine() - notches * kLinesPerNotch);
}

}  // namespace quorin
