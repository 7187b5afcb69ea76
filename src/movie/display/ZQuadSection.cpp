/*
 * Registers the sector quad, whose size defaults to 0 by 0 and colour to white, and turns touches
 * off once its base is constructed.
 */
#include "movie/display/ZQuadSection.h"

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ZQuadSection, SectorQuad>("movie.display.ZQuadSection")
                        .constructor<double, double, uint32_t>({0, 0, 0xFFFFFF})
                        .field("op", &ZQuadSection::op);

}  // namespace

void ZQuadSection::construct(double width, double height, uint32_t color) {
    SectorQuad::construct(width, height, color);
    setTouchable(false);
}

}  // namespace quorin
