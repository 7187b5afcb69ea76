/*
 * Cuts named pictures out of page textures, as a JSON record describes them. `construct` asks
 * `page` for the texture behind each row, checks the region against it and stores a `SubTexture`
 * under the picture's name. Pages are kept apart so that they can be shared and disposed once.
 */
#include "platform/skeleton/SkeletonAtlas.h"

#include "platform/gpu/SubTexture.h"
#include "platform/picture/Picture.h"
#include "runtime/codec/Json.h"

namespace quorin {

void SkeletonAtlas::construct(std::string_view text, const Value& pages) {
    const Value pictures = json::parse(text);
    if (!pictures.isRecord()) fail("skeleton atlas: expected a record of pictures");

    for (const auto& [name, row] : pictures.entries()) {
        const auto whole = page(row.opt("page").str(), pages);
        const double x = row["x"].numberOr(0);
        const double y = row["y"].numberOr(0);
        // A size left out reaches to the page's edge: x 30 on a page 100 wide gives a width of 70.
        const Rect region{x, y, row["width"].numberOr(whole->width() - x),
                          row["height"].numberOr(whole->height() - y)};
        if (region.isEmpty() || !Rect{0, 0, whole->width(), whole->height()}.containsRect(region)) {
            fail("skeleton atlas: the picture \"{}\" does not lie on its page", name);
        }
        pictures_[name.str()] = make<SubTexture>(whole, region);
    }
}

void SkeletonAtlas::dispose() {
    // Pictures are views of these pages, so they must not be drawn after this.
    for (const auto& [name, texture] : pages_) texture->dispose();
    pages_.clear();
    pictures_.clear();
    Object::dispose();
}

Ref<Texture> SkeletonAtlas::picture(std::string_view name) const {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? nullptr : found->second;
}

Ref<Texture> SkeletonAtlas::page(const std::string& name, const Value& pages) {
    // Pictures on one page share its texture, and a `Picture` is copied just once.
    if (const auto known = pages_.find(name); known != pages_.end()) return known->second;

    const Value given = pages.opt(name);
    const auto picture = given.as<Picture>();
    const auto texture = picture ? Texture::fromPicture(*picture) : given.as<Texture>();
    if (!texture) fail("skeleton atlas: there is no page \"{}\"", name);
    return pages_[name] = texture;
}

}  // namespace quorin
