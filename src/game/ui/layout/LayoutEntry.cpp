/*
 * Gives the layout one view of two kinds of item, a display object or an area record, told apart
 * by whether display_ is set. Both constructors read the rules and then store the box as the
 * design from which the layout starts. The setters write to whichever of the two is there. For
 * images, showCroppedCopy swaps in a slightly smaller texture, and forgetCopy takes it back when
 * that texture loses its content.
 */
#include "game/ui/layout/LayoutEntry.h"

#include "game/ui/Children.h"
#include "movie/display/ZImage.h"
#include "platform/gpu/RenderTexture.h"
#include "runtime/Guard.h"

namespace quorin {

LayoutEntry::LayoutEntry(const Ref<DisplayObject>& display, const Value& item) : display_(display) {
    readRules(item);
    design = box();
}

LayoutEntry::LayoutEntry(const Value& area) : area_(area) {
    constexpr Key kKept[][2] = {{"x", "srcX"}, {"y", "srcY"}, {"w", "srcW"}, {"h", "srcH"}};
    for (const auto& [key, srcKey] : kKept) {
        // The first entry for an area saves its place under the src keys; later ones restore from
        // them. An area designed at x 10 and moved to 40 starts again from 10, so layouts do not
        // add up.
        if (area[srcKey].isAbsent()) area.set(srcKey, area[key]);
        area.set(key, area[srcKey]);
    }
    area.set("width", area["w"]);
    area.set("height", area["h"]);
    area.set("name", area["id"]);
    readRules(area);
    design = box();
}

bool LayoutEntry::takesPart(const Value& area) {
    const auto stretches = [&](Key key) { return area[key].view().starts_with("stretch"); };
    // The record test comes first, since the keys are read only after it holds.
    return area.isRecord() && (area["p"].isPresent() || stretches("type") || stretches("uitype"));
}

void LayoutEntry::readRules(const Value& item) {
    // Written back into the item, so "uitype" overrides "type" for later readers of the record
    // too.
    if (const Value uitype = item["uitype"]; uitype.isPresent()) item.set("type", uitype);
    anchor = item["p"].str();
    type = item["type"].str();
    follow = item["follow"].maybeText();
}

std::string LayoutEntry::name() const {
    return display_ ? display_->name : area_["name"].str();
}

Rect LayoutEntry::box() const {
    return display_ ? Rect{display_->x(), display_->y(), display_->width(), display_->height()}
                    : areaRect(area_);
}

// How far the pivot shifts the display's position, in the parent's units: a pivot of 50 at scale 2
// gives 100. Areas have no pivot.
Point LayoutEntry::pivotOffset() const {
    if (!display_) return {};
    return {display_->pivotX() * display_->scaleX(), display_->pivotY() * display_->scaleY()};
}

void LayoutEntry::setX(double x) {
    display_ ? display_->setX(x) : area_.set("x", x);
}

void LayoutEntry::setY(double y) {
    display_ ? display_->setY(y) : area_.set("y", y);
}

void LayoutEntry::setWidth(double width) {
    if (display_) return display_->setWidth(width);
    area_.set("width", width);
    // The size is held under two keys, which must stay equal.
    area_.set("w", width);
}

void LayoutEntry::setHeight(double height) {
    if (display_) return display_->setHeight(height);
    area_.set("height", height);
    area_.set("h", height);
}

void LayoutEntry::showCroppedCopy(Point crop, const Value& libObj) {
    const auto image = display_.as<ZImage>();
    if (!image || !image->texture()) return;

    // A piece too small to crop, or no room for the copy: the piece is stretched as it is.
    const auto makeCopy = [&] {
        // Kept so that forgetCopy can put it back, and so that a new copy is drawn from the
        // original picture.
        source_ = image->texture();
        // A 100 by 40 frame with a crop of (2, 0) gives 98 by 40. The picture is drawn from the
        // origin, so the right and bottom edges are what is lost.
        const auto copy = make<RenderTexture>(source_->frameWidth() - crop.x, source_->frameHeight() - crop.y,
                                              source_->scale());
        if (libObj["tmpTexture"].isAbsent()) libObj.set("tmpTexture", Value::list());
        libObj["tmpTexture"].push(copy);
        copy->draw(make<Image>(source_));
        // Weak, because the entry holds the copy and the copy holds this callback; a strong
        // reference would keep both alive.
        copy->setOnRestore([self = Weak<LayoutEntry>(this)] {
            if (const auto entry = self.lock()) entry->forgetCopy();
        });
        // Assigned last, so a failure on the way leaves it null and the next pass tries again.
        // Once it is set, later calls reuse the copy, whatever crop they pass.
        copy_ = copy;
    };
    if (!copy_ && !guardQuietly(makeCopy)) return;
    if (image->texture() != copy_) image->setTexture(copy_);
}

// The copy is blank now. Until the next pass makes another, the picture shows its own texture again.
void LayoutEntry::forgetCopy() {
    const auto image = display_.as<ZImage>();
    // An image that was given another texture meanwhile keeps it; copy_ is cleared in either case.
    if (image->texture() == std::exchange(copy_, nullptr)) image->setTexture(source_);
}

}  // namespace quorin
