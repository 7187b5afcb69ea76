#include "tooles/assets/textures/UNTexture.h"

#include "platform/gpu/SubTexture.h"
#include "runtime/codec/Xml.h"

namespace quorin {

void UNTexture::unTexture(const Ref<Texture>& t, const Xml& xml, const Value& ts, double scale) {
    // Backwards, so that the first of two namesakes stays.
    const std::vector<Ref<Xml>> children = xml.elements();
    for (auto next = children.rbegin(); next != children.rend(); ++next) {
        const Xml& child = **next;
        const Rect region{child.number("x", 0) / scale, child.number("y", 0) / scale,
                          child.number("width", 0) / scale, child.number("height", 0) / scale};

        // A picture may be stored smaller than it is shown. Its frame is given as shown, and is not scaled.
        const double shownWidth = child.number("sw");
        const double modifier = truthy(shownWidth) ? region.width / shownWidth : 1;
        std::optional<Rect> frame;
        if (const double frameWidth = child.number("fw"); !isNaN(frameWidth)) {
            frame = Rect{-child.number("fx", 0), -child.number("fy", 0), frameWidth, child.number("fh", 0)};
        }

        const auto picture = make<SubTexture>(t, region, frame, modifier);
        ts.set(child.attribute("name"), Value::record({{"t", picture}, {"rect", region}, {"src_t", t}}));
    }
}

}  // namespace quorin
