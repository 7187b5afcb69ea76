#include "movie/display/ZQuadSectionClip.h"

#include "runtime/Guard.h"

namespace quorin {

void ZQuadSectionClip::construct(const Ref<DisplayObject>&) {
    notBuilt("ZQuadSectionClip::construct");
}

Ref<ZClip> ZQuadSectionClip::mc() const {
    notBuilt("ZQuadSectionClip::mc");
    return nullptr;
}

double ZQuadSectionClip::ratio() const {
    notBuilt("ZQuadSectionClip::ratio");
    return 1;
}

void ZQuadSectionClip::setRatio(double) {
    notBuilt("ZQuadSectionClip::setRatio");
}

}  // namespace quorin
