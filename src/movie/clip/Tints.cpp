#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

void ZClip::setTouchable(bool touchable) {
    ZSprite::setTouchable(touchable);
    for (const auto& child : children()) child->setTouchable(touchable);
}

void ZClip::setColor(uint32_t color) {
    notBuilt("ZClip::setColor");
    color_ = color;
}

Value ZClip::setImageColor(Key, uint32_t, std::string_view) {
    notBuilt("ZClip::setImageColor");
    return nullptr;
}

Value ZClip::setImageColorByStr(std::string_view) {
    notBuilt("ZClip::setImageColorByStr");
    return nullptr;
}

Value ZClip::getImageColor(Key) const {
    notBuilt("ZClip::getImageColor");
    return nullptr;
}

uint32_t ZClip::getImgLinkColor(Key) const {
    notBuilt("ZClip::getImgLinkColor");
    return kNoTint;
}

void ZClip::setImgGroupProperty(Key, uint32_t, double, const MaybeText&) {
    notBuilt("ZClip::setImgGroupProperty");
}

void ZClip::setImgGroupFilter(Key, const Ref<Filter>&) {
    notBuilt("ZClip::setImgGroupFilter");
}

void ZClip::hiddenImgFromLabel(std::string_view) {
    notBuilt("ZClip::hiddenImgFromLabel");
}

void ZClip::hiddenImg(std::string_view) {
    notBuilt("ZClip::hiddenImg");
}

void ZClip::removeHiddenImg(std::string_view) {
    notBuilt("ZClip::removeHiddenImg");
}

void ZClip::setAllVisible(bool) {
    notBuilt("ZClip::setAllVisible");
}

void ZClip::inheritTints(const ZClip&) {
    notBuilt("ZClip::inheritTints");
}

void ZClip::colorCatch(const Ref<DisplayObject>&) {
    notBuilt("ZClip::colorCatch");
}

void ZClip::restoreImageFormat(const Ref<ZImage>&) {
    notBuilt("ZClip::restoreImageFormat");
}

void ZClip::restoreImageVisible(const Ref<ZImage>&) {
    notBuilt("ZClip::restoreImageVisible");
}

bool ZClip::formatImageCol(const Ref<ZImage>&) {
    notBuilt("ZClip::formatImageCol");
    return false;
}

void ZClip::formatImageVisible(const Ref<ZImage>&) {
    notBuilt("ZClip::formatImageVisible");
}

bool ZClip::formatGroupFilterImg(const Ref<ZImage>&) {
    notBuilt("ZClip::formatGroupFilterImg");
    return false;
}

void ZClip::dropGroupFilter(const Ref<ZImage>&) {
    notBuilt("ZClip::dropGroupFilter");
}

bool ZClip::formatGroupPropertyImg(const Ref<ZImage>&) {
    notBuilt("ZClip::formatGroupPropertyImg");
    return false;
}

void ZClip::dropLabelHiddenImgs() {
    notBuilt("ZClip::dropLabelHiddenImgs");
}

void ZClip::disposeTints() {
    notBuilt("ZClip::disposeTints");
}

}  // namespace quorin
