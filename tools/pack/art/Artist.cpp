/*
 * Turns a picture's description into SVG text and has librsvg draw it as pixels. Artist::draw gets
 * the text from svgOf, lets boxOf settle which part of the plane to show, derives the pixel size
 * and paints through SvgDocument. svgOf comes back to itself through Shapes for pictures that use
 * other pictures, and depth_ counts how deep that goes. Problems are reported by refuse() on the
 * node concerned.
 */
#include "art/Artist.h"

#include <librsvg/rsvg.h>

#include <cmath>

#include "art/Shapes.h"

namespace quorin::pack {
namespace {

constexpr double kOutlineWidth = 3;
constexpr int kDeepestPicture = 20;
/// A measure that comes out a hair too large must not cost a whole unit or pixel.
constexpr double kSlack = 0.02;

/// SVG elements, seen through a window.
class SvgDocument {
public:
    // The window is stretched over the whole target, because rounding to whole pixels can change
    // its proportions a little. The visible overflow lets ink() measure what lies outside its
    // small window.
    SvgDocument(const std::string& elements, const Rect& window, const Node& source) : source_(source) {
        const std::string svg = fmt::format(
            R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
            R"(viewBox="{} {} {} {}" preserveAspectRatio="none" overflow="visible"><g id="all-of-it">{}</g></svg>)",
            window.x, window.y, window.width, window.height, elements);
        GError* error = nullptr;
        handle_.reset(
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
        check(error);
    }

    /// Relative to a window of one unit at the origin.
    Rect ink() const {
        // One unit falls on one pixel, so the ink comes out in the picture's own units.
        const RsvgRectangle viewport{0, 0, 1, 1};
        RsvgRectangle ink{};
        GError* error = nullptr;
        rsvg_handle_get_geometry_for_layer(handle_.get(), "#all-of-it", &viewport, &ink, nullptr, &error);
        check(error);
        return {ink.x, ink.y, ink.width, ink.height};
    }

    void paint(Picture& picture) const {
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(picture.row(0)), CAIRO_FORMAT_ARGB32, picture.width(),
            picture.height(), picture.width() * 4);
        cairo_t* canvas = cairo_create(surface);
        const RsvgRectangle viewport{0, 0, picture.rect().width, picture.rect().height};
        GError* error = nullptr;
        rsvg_handle_render_document(handle_.get(), canvas, &viewport, &error);
        // Both are released before check(), which does not return when there is an error.
        cairo_destroy(canvas);
        cairo_surface_destroy(surface);
        check(error);
    }

private:
    void check(GError* error) const {
        if (!error) return;
        const std::string reason = error->message;
        g_error_free(error);
        source_.refuse("the picture cannot be drawn: {}", reason);
    }

    Node source_;
    std::unique_ptr<RsvgHandle, void (*)(void*)> handle_{nullptr, g_object_unref};
};

Rect boxOf(const Node& picture, const std::string& svg) {
    if (picture["box"]) return picture["box"].rect();
    if (const Node size = picture["size"]) return {0, 0, size.point().x, size.point().y};

    // Rounded outwards to whole units, less the slack: ink from -0.01 to 10.01 gives 0 to 10,
    // where plain rounding would give -1 to 11.
    const Rect ink = SvgDocument(svg, {0, 0, 1, 1}, picture).ink();
    const double margin = picture["margin"].numberOr(0);
    const double left = std::floor(ink.x - margin + kSlack);
    const double top = std::floor(ink.y - margin + kSlack);
    return {left, top, std::ceil(ink.x + ink.width + margin - kSlack) - left,
            std::ceil(ink.y + ink.height + margin - kSlack) - top};
}

}  // namespace

Node Artist::find(const std::string& name) {
    // An own picture hides a shared one of the same name. Only the shared one has its macros
    // expanded here.
    if (const Node own = ownPictures_[name]) return own;
    return macros_.expand(macros_.content().shared("pictures", name));
}

Art Artist::draw(const Node& picture, double density) {
    const std::string svg = svgOf(picture);
    const Rect box = boxOf(picture, svg);
    const double pixelsPerUnit = density * picture["detail"].numberOr(1);
    // A box of 33 by 21 at 1.5 pixels per unit becomes ceil(49.48) = 50 wide; the height follows
    // from that width, 21 * 50 / 33, and rounds to 32.
    const int width = toInt(std::ceil(box.width * pixelsPerUnit - kSlack));
    // An atlas gives only the shown width, so the pixels must keep the picture's proportions.
    const int height = box.isEmpty() ? 0 : std::max(1, toInt(roundHalfUp(box.height * width / box.width)));
    if (width <= 0 || height <= 0)
        picture.refuse("the picture is empty; give it a size if it is meant to be");
    // The product is taken in 64 bits, so it cannot overflow before it is compared.
    if (std::max(width, height) > Picture::kMaxSide || int64_t{width} * height > Picture::kMaxPixels) {
        picture.refuse("the picture is too large; give it less detail");
    }

    const auto pixels = make<Picture>(width, height);
    SvgDocument(svg, box, picture).paint(*pixels);
    return {pixels, box};
}

std::string Artist::svgOf(const Node& picture) {
    if (picture.isMap()) picture.allowOnly("draw file size box margin outline detail opaque tile page group");
    if (picture["file"]) return svgOfFile(picture["file"]);

    // This is what ends the recursion of a picture that uses itself; nesting 21 deep is refused
    // even without a cycle. Files have returned above and do not count.
    if (++depth_ > kDeepestPicture) picture.refuse("a picture holds itself");
    Shapes shapes([this](const Node& name) {
        const Node other = find(name.text());
        if (!other) name.refuse("there is no picture \"{}\"", name.text());
        return svgOf(other);
    });
    const std::string elements = shapes.svgOf(picture.isMap() ? picture["draw"] : picture);
    --depth_;

    const std::string ink = macros_.expand(Node::scalar(picture.place(), "$ink")).text();
    const double outline = picture["outline"].numberOr(kOutlineWidth);
    // Elements inherit these unless they set their own. Without an outline the stroke is none, but
    // the width stays 3 for an element that brings its own stroke.
    return fmt::format(
        R"(<g fill="{}" stroke="{}" stroke-width="{}" stroke-linejoin="round" stroke-linecap="round">{}</g>)",
        ink, outline > 0 ? ink : "none", outline > 0 ? outline : kOutlineWidth, elements);
}

std::string Artist::svgOfFile(const Node& name) {
    const std::string document =
        macros_.expand(Node::scalar(name.place(), macros_.content().readBeside(name))).text();
    // Drops an XML declaration and whatever else precedes the root, since a declaration may not
    // stand inside the document that this text is put into.
    const size_t root = document.find("<svg");
    if (root == document.npos) name.refuse("{} is no SVG file", name.text());
    return document.substr(root);
}

}  // namespace quorin::pack
