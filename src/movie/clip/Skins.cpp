#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

void ZClip::addMerge(const Value&) {
    notBuilt("ZClip::addMerge");
}

void ZClip::removeMerge(const Value&) {
    notBuilt("ZClip::removeMerge");
}

void ZClip::addMergeTextureLib(const Value&, bool) {
    notBuilt("ZClip::addMergeTextureLib");
}

void ZClip::removeMergeTextureLib(const Value&) {
    notBuilt("ZClip::removeMergeTextureLib");
}

void ZClip::replaceLinkDisplay(Key, std::string_view, const Value&) {
    notBuilt("ZClip::replaceLinkDisplay");
}

void ZClip::scaleLinkDisplay(Key, double, int) {
    notBuilt("ZClip::scaleLinkDisplay");
}

void ZClip::setDisplayScale(DisplayObject&, double, int) {
    notBuilt("ZClip::setDisplayScale");
}

void ZClip::visibleLinkDisplay(Key, bool) {
    notBuilt("ZClip::visibleLinkDisplay");
}

Ref<DisplayObject> ZClip::getLinkDisplay(std::string_view) const {
    notBuilt("ZClip::getLinkDisplay");
    return nullptr;
}

Value ZClip::getTextureGroupName(Key) const {
    notBuilt("ZClip::getTextureGroupName");
    return nullptr;
}

Ref<ZImage> ZClip::getChildByTextureGroupName(std::string_view) const {
    notBuilt("ZClip::getChildByTextureGroupName");
    return nullptr;
}

}  // namespace quorin
