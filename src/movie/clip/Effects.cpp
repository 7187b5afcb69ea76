#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

void ZClip::effectAreaHandle(const Event& event) {
    dispatchEventWith(EVENT_EFFECT_AREA, false, event.currentTarget);
}

void ZClip::childEffectAreaHandle(const Event& event) {
    dispatchEventWith(EVENT_EFFECT_AREA, false, event.data);
}

void ZClip::showEffects(const Value&, Stepped&) {
    notBuilt("ZClip::showEffects");
}

void ZClip::formatProperty(const Ref<ZClip>&, const Value&, bool) {
    notBuilt("ZClip::formatProperty");
}

void ZClip::formatEffectColor(const Ref<DisplayObject>&, const Value&) {
    notBuilt("ZClip::formatEffectColor");
}

bool ZClip::isInEmitter() const {
    notBuilt("ZClip::isInEmitter");
    return false;
}

void ZClip::endLabelEffects() {
    notBuilt("ZClip::endLabelEffects");
}

void ZClip::lowerBackEffects() {
    notBuilt("ZClip::lowerBackEffects");
}

void ZClip::checkBackEffects() {
    notBuilt("ZClip::checkBackEffects");
}

void ZClip::disposeEffects() {
    notBuilt("ZClip::disposeEffects");
}

}  // namespace quorin
