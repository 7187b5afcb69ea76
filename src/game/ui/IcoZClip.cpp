/*
 * Builds a clip and lays a fully transparent rectangle over its first area, which widens the
 * clip's bounds beyond the drawn picture.
 */
#include "game/ui/IcoZClip.h"

#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<IcoZClip, ZClip>("game.IcoZClip")
                        .constructor<Value, std::string>()
                        .field("srcWidth", &IcoZClip::srcWidth)
                        .field("srcHeight", &IcoZClip::srcHeight);

}  // namespace

void IcoZClip::construct(const Value& libObj, std::string_view mcName, const ClipOptions& options) {
    ZClip::construct(libObj, mcName, options);
    // Measured before the cover is added, which could enlarge both values.
    srcWidth = width();
    srcHeight = height();

    const Value areas = getCurrArea();
    if (areas.size() == 0) return;

    const Value area = areas[0];
    // A missing field of the area counts as 0.
    const auto cover = addNew<Quad>(area["w"].numberOr(0), area["h"].numberOr(0));
    cover->setPosition(area["x"].numberOr(0), area["y"].numberOr(0));
    cover->setAlpha(0);
}

}  // namespace quorin
