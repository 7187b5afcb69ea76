/*
 * Lays finished pictures out on texture pages in shelves, rows that are filled from left to right
 * and are as tall as their tallest picture. packPages sorts the pictures, gives each a place and
 * hands every full layout to finishPage, which paints the pixels and encodes them. Places leave
 * room for the rim from the start, while the regions that xml lists leave the rim out.
 */
#include "art/Atlas.h"

#include <algorithm>
#include <cmath>

#include "platform/picture/PictureFile.h"
#include "runtime/Strings.h"

namespace quorin::pack {
namespace {

/// Around each picture its edge pixels are repeated, so that smoothing never reaches a neighbour.
constexpr int kRim = 2;
// The largest picture and its rims just fill a page: 2044 + 2 * 2 = 2048 pixels.
constexpr int kPageSide = AtlasPage::kLargestPicture + 2 * kRim;

// The position is the corner of the picture itself, inside its rim. The pointer leads into the
// list that packPages holds, so a layout must not outlive that list.
struct Placed {
    const NamedArt* picture;
    int x;
    int y;
};

void copyWithRim(Picture& page, const Picture& picture, int left, int top) {
    for (int y = -kRim; y < picture.height() + kRim; ++y) {
        // Rows -2 and -1 repeat row 0, and the two past the end repeat the last one, so a picture
        // needs at least one row and one column.
        const uint32_t* from = picture.row(std::clamp(y, 0, picture.height() - 1));
        uint32_t* to = page.row(top + y) + left;
        std::fill_n(to - kRim, kRim, from[0]);
        std::copy_n(from, picture.width(), to);
        std::fill_n(to + picture.width(), kRim, from[picture.width() - 1]);
    }
}

AtlasPage finishPage(const std::vector<Placed>& layout) {
    int width = 0;
    int height = 0;
    for (const Placed& placed : layout) {
        width = std::max(width, placed.x + placed.picture->art.pixels->width() + kRim);
        height = std::max(height, placed.y + placed.picture->art.pixels->height() + kRim);
    }

    AtlasPage page;
    const auto pixels = make<Picture>(width, height);
    for (const auto& [picture, x, y] : layout) {
        const Art& art = picture->art;
        copyWithRim(*pixels, *art.pixels, x, y);
        const Rect area{double(x), double(y), art.pixels->rect().width, art.pixels->rect().height};
        page.regions.push_back({picture->name, area, art.box.width, art.box.height});
    }
    page.png = encodePng(*pixels);
    pixels->dispose();
    return page;
}

/// Wide enough for the widest picture, and about square.
int pageWidthFor(const std::vector<NamedArt>& pictures) {
    double area = 0;
    int widest = 0;
    for (const NamedArt& picture : pictures) {
        const int width = picture.art.pixels->width() + 2 * kRim;
        area += width * (picture.art.pixels->height() + 2 * kRim);
        widest = std::max(widest, width);
    }
    // A hundred pictures that measure 100 by 100 pixels with their rims give a side of 1000, and
    // so a width of 1200.
    return std::min(std::max(widest, toInt(std::sqrt(area) * 1.2)), kPageSide);
}

std::string escaped(std::string_view name) {
    // The ampersand goes first; otherwise those that the other replacements bring in would be
    // escaped again.
    return text::replaceAll(text::replaceAll(text::replaceAll(name, "&", "&amp;"), "<", "&lt;"), "\"",
                            "&quot;");
}

}  // namespace

std::string AtlasPage::xml(std::string_view imagePath) const {
    std::string text = fmt::format(R"(<atlas imagePath="{}">)", imagePath);
    for (const auto& [name, area, width, height] : regions) {
        text += fmt::format(R"(<region name="{}" x="{}" y="{}" width="{}" height="{}" sw="{}" sh="{}"/>)",
                            escaped(name), area.x, area.y, area.width, area.height, width, height);
    }
    return text + "</atlas>";
}

std::vector<AtlasPage> packPages(std::vector<NamedArt> pictures) {
    // Tallest first, so the picture that opens a shelf sets its height, and the page check below
    // can only fire at the start of a shelf.
    std::ranges::stable_sort(pictures, std::greater(),
                             [](const NamedArt& one) { return one.art.pixels->height(); });
    const int pageWidth = pageWidthFor(pictures);

    std::vector<AtlasPage> pages;
    std::vector<Placed> layout;
    int x = 0;
    int shelfTop = 0;
    int shelfBottom = 0;
    for (const NamedArt& picture : pictures) {
        const int width = picture.art.pixels->width() + 2 * kRim;
        const int height = picture.art.pixels->height() + 2 * kRim;
        if (x + width > pageWidth) {
            x = 0;
            shelfTop = shelfBottom;
        }
        if (shelfTop + height > kPageSide) {
            pages.push_back(finishPage(std::exchange(layout, {})));
            x = shelfTop = shelfBottom = 0;
        }
        layout.push_back({&picture, x + kRim, shelfTop + kRim});
        x += width;
        shelfBottom = std::max(shelfBottom, shelfTop + height);
    }
    if (!layout.empty()) pages.push_back(finishPage(layout));
    return pages;
}

}  // namespace quorin::pack
