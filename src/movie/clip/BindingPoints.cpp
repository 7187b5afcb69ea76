#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

Value ZClip::getBindData(Key, int) const {
    notBuilt("ZClip::getBindData");
    return nullptr;
}

void ZClip::flushBindEffect() {
    notBuilt("ZClip::flushBindEffect");
}

void ZClip::areaClipFlush() {
    notBuilt("ZClip::areaClipFlush");
}

void ZClip::flushAreaClip(std::string_view) {
    notBuilt("ZClip::flushAreaClip");
}

void ZClip::disposeAreaDisplays() {
    notBuilt("ZClip::disposeAreaDisplays");
}

}  // namespace quorin
