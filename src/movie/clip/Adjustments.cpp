#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "tooles/text/PinYinUtil.h"

namespace quorin {

MaybeText ZClip::getAliasEffectLib(std::string_view geName) const {
    return aliasEffectLib.opt(PinYinUtil::toPinyin(geName)).maybeText();
}

void ZClip::setVolumeScale(double scale) {
    if (scale == volumeScale_) return;

    for (const auto& clip : childClips()) clip->setVolumeScale(scale);
    volumeScale_ = scale;
}

Ref<Filter> ZClip::getFramentFilterByString(std::string_view, const Value&) {
    notBuilt("ZClip::getFramentFilterByString");
    return nullptr;
}

Value ZClip::setGlobalEffect(std::string_view, const MaybeText&) {
    notBuilt("ZClip::setGlobalEffect");
    return Value::record();
}

void ZClip::hiddenGlobalEffect(std::string_view, bool) {
    notBuilt("ZClip::hiddenGlobalEffect");
}

bool ZClip::isHiddenGlobalEffect(std::string_view) const {
    notBuilt("ZClip::isHiddenGlobalEffect");
    return false;
}

void ZClip::setGlobalEffectProperty(std::string_view, const MaybeText&) {
    notBuilt("ZClip::setGlobalEffectProperty");
}

Value ZClip::getGlobalEffectProperty(std::string_view) const {
    notBuilt("ZClip::getGlobalEffectProperty");
    return nullptr;
}

void ZClip::replaceLabel(Key, Key) {
    notBuilt("ZClip::replaceLabel");
}

void ZClip::removeLabel(Key) {
    notBuilt("ZClip::removeLabel");
}

void ZClip::recoverLabel(std::string_view) {
    notBuilt("ZClip::recoverLabel");
}

Ref<DisplayObject> ZClip::findDisplayByName(std::string_view) {
    notBuilt("ZClip::findDisplayByName");
    return nullptr;
}

}  // namespace quorin
