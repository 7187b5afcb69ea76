/*
 * Keeps other displays placed and stacked relative to a clip in the clip's parent, beside small
 * services for the clip's sound and for display names. Binding a display records its offset and
 * side, then flushes. A flush drops disposed displays, positions the rest from the clip's own x
 * and y and restacks them next to the clip. The name listeners form one list shared by all clips.
 */
#include <algorithm>

#include "movie/clip/Facets.h"
#include "movie/display/Stacking.h"
#include "movie/sound/PlaySound.h"
#include "runtime/Guard.h"
#include "tooles/ListenerList.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"

namespace quorin {
namespace {

ListenerList& displayNameListener() {
    // Allocated once and never deleted, so the list can still be used while other static objects
    // are destroyed at exit.
    static auto& listeners = *new ListenerList("displayNameErr:");
    return listeners;
}

}  // namespace

// Bound displays.

void ZClip::bindDisplay(const Ref<DisplayObject>& d, std::optional<Point> p, bool isBehind,
                        bool isBindIndex) {
    if (!d) return;
    if (!boundDisplays_) boundDisplays_ = std::make_unique<BoundDisplays>();

    auto& entries = boundDisplays_->bindDisplayV;
    const Point offset = p.value_or(Point());
    if (const auto known = std::ranges::find(entries, d, &BoundDisplays::Entry::d); known != entries.end()) {
        known->p = offset;
        known->isBehind = isBehind;
    } else {
        entries.push_back({d, offset, isBehind, isBindIndex});
    }
    flushBindDisplay();
}

void ZClip::removeBindDisplay(const Ref<DisplayObject>& d) {
    if (boundDisplays_)
        std::erase_if(boundDisplays_->bindDisplayV, [&](const auto& entry) { return entry.d == d; });
}

Ref<DisplayObject> ZClip::getBindDisplay(std::string_view name) const {
    if (!boundDisplays_) return nullptr;

    const auto& entries = boundDisplays_->bindDisplayV;
    // Searched from the back, so of several bound displays with one name the one bound last is
    // returned.
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [&](const auto& entry) { return entry.d->name == name; });
    return found != entries.rend() ? found->d : nullptr;
}

void ZClip::flushBindDisplay() {
    if (!boundDisplays_ || !parent()) return;

    auto& entries = boundDisplays_->bindDisplayV;
    std::erase_if(entries, [](const auto& entry) { return entry.d->isDisposed(); });
    // Walks a copy, because a step may run listeners that bind or remove displays.
    for (const auto& [d, p, isBehind, isBindIndex] : std::vector(entries.rbegin(), entries.rend())) {
        // A clip at (100, 50) puts a display with offset (5, -10) at (105, 40). An isBindIndex
        // entry follows in stacking order only.
        if (!isBindIndex) d->setPosition(p.x + ZSprite::x(), p.y + ZSprite::y());
        if (parent()) stackNextTo(d, this, isBehind ? Stacked::Under : Stacked::Above);
    }
}

void ZClip::disposeBindDisplays() {
    // Empties the list before disposing, so that code reached from a disposal finds no bindings
    // left. boundDisplays_ must exist.
    for (const auto& entry : std::exchange(boundDisplays_->bindDisplayV, {})) Util::disposeDisplay(entry.d);
}

// Sound.

void ZClip::checkAroundSound() {
    const Value points = ofCurrFrame(mcObj_["aroundSound"]);
    if (points.isAbsent() || !Util::addAroundSound) return;

    guardQuietly([&] {
        Util::addAroundSound(points, this);
        dispatchEventWith(EVENT_ADD_AROUND_SOUND, false, Value::record({{"arr", points}, {"d", this}}));
    });
}

void ZClip::setIsPlaySound(bool isPlaySound) {
    isPlaySound_ = isPlaySound;
    if (!isPlaySound && currPlaySC_) PlaySound::stopSoundChannel(std::exchange(currPlaySC_, nullptr));
}

// Named displays.

void ZClip::addDisplayNameListener(const Function& fun) {
    displayNameListener().add(fun);
}

void ZClip::removeDisplayNameListener(const Function& fun) {
    displayNameListener().remove(fun);
}

bool ZClip::hasDisplayNameListener() {
    return !displayNameListener().empty();
}

void ZClip::nameListener(const Ref<DisplayObject>& d, double delay) {
    displayNameListener().notify({d, delay});
}

}  // namespace quorin
