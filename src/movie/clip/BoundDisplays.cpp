#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "tooles/ListenerList.h"

namespace quorin {
namespace {

ListenerList& displayNameListener() {
    static auto& listeners = *new ListenerList("displayNameErr:");
    return listeners;
}

}  // namespace

void ZClip::addDisplayNameListener(const Function& fun) {
    displayNameListener().add(fun);
}

void ZClip::removeDisplayNameListener(const Function& fun) {
    displayNameListener().remove(fun);
}

void ZClip::nameListener(const Ref<DisplayObject>& d, double delay) {
    displayNameListener().notify({d, delay});
}

void ZClip::bindDisplay(const Ref<DisplayObject>&, std::optional<Point>, bool, bool) {
    notBuilt("ZClip::bindDisplay");
}

void ZClip::removeBindDisplay(const Ref<DisplayObject>&) {
    notBuilt("ZClip::removeBindDisplay");
}

Ref<DisplayObject> ZClip::getBindDisplay(std::string_view) const {
    notBuilt("ZClip::getBindDisplay");
    return nullptr;
}

void ZClip::flushBindDisplay() {
    notBuilt("ZClip::flushBindDisplay");
}

void ZClip::disposeBindDisplays() {
    notBuilt("ZClip::disposeBindDisplays");
}

void ZClip::checkAroundSound() {
    notBuilt("ZClip::checkAroundSound");
}

void ZClip::setIsPlaySound(bool isPlaySound) {
    notBuilt("ZClip::setIsPlaySound");
    isPlaySound_ = isPlaySound;
}

}  // namespace quorin
