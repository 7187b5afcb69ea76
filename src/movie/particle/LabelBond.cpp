/*
 * Watches a host clip for a change of label and owns the fade that may follow. `setHost` comes
 * first and `bind` second, and the bound listener then calls `breaks` to learn whether the label
 * was really left.
 */
#include "movie/particle/LabelBond.h"

#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"

namespace quorin {
namespace {

constexpr Key kHostEvents[] = {ZClip::EVENT_GOTOPLAYLABEL, ZClip::EVENT_MC_DISPOSE};
constexpr double kFadeSeconds = 0.5;

}  // namespace

bool LabelBond::isUnchanged(const Ref<ZClip>& zm) const {
    return zm && zm == host_ && zm->currPlayLabel() == label_;
}

void LabelBond::setHost(const Ref<ZClip>& zm) {
    // The listener must come off while `host_` still names the old clip.
    stopListening();
    host_ = zm;
    label_.clear();
}

void LabelBond::bind(const Function& listener) {
    if (!host_) return;

    label_ = host_->currPlayLabel();
    listener_ = listener;
    for (const Key type : kHostEvents) host_->addEventListener(type, listener_);
}

bool LabelBond::breaks() {
    // An event that finds the recorded label still playing keeps the bond and the listener.
    if (!listener_ || isUnchanged(host_)) return false;

    stopListening();
    return true;
}

void LabelBond::stopListening() {
    if (!listener_) return;

    for (const Key type : kHostEvents) host_->removeEventListener(type, listener_);
    // Null marks the bond as not listening, so a second call does nothing.
    listener_ = nullptr;
}

void LabelBond::fadeOut(const Ref<DisplayObject>& effect) {
    cancelFade();
    fade_ = Tween::to(effect, kFadeSeconds, {{"alpha", 0}},
                      {.onComplete = Function(effect, &DisplayObject::dispose)});
}

void LabelBond::cancelFade() {
    Tween::cancel(fade_);
}

void LabelBond::release() {
    cancelFade();
    setHost(nullptr);
}

}  // namespace quorin
