/*
 * Stops the running clips, the members of the animation clock and the timers, and later wakes just
 * what it stopped. pauseAll leads to beginPause and freeze, or to endPause and thaw. Two states
 * are kept apart: `countsAsPaused` is the flag that listeners follow and anyone may set, while
 * `frozen` holds what is really stopped. `owners` decides when a named resume takes effect, and
 * `exempt` is consulted only while freezing.
 */
#include "tooles/util/Pause.h"

#include <algorithm>

#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ListenerList.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::Util {

bool isRestorying = false;

namespace {

/// What a pause has stopped, each list last first.
struct Frozen {
    std::vector<Ref<ZClip>> clips;
    std::vector<AnimationClock::Member> clockMembers;
};

bool countsAsPaused = false;
// Has a value just while the world is frozen.
std::optional<Frozen> frozen;
const Ref<List> owners = make<List>();
// Weak, so that a tween which ends without withdrawing its exemption is still freed.
std::vector<Weak<Object>> exempt;
ListenerList listeners;

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("pauseAll", pauseAll)
                          .staticProperty("isPauseing", isPauseing, setIsPauseing)
                          .staticProperty("realIsPauseing", realIsPauseing)
                          .staticFunction("addNoPause", addNoPause)
                          .staticFunction("removeNoPause", removeNoPause);

void freeze() {
    frozen.emplace();
    const std::vector<Ref<ZClip>> clips = ZClip::memoryDebugCatch();
    for (auto clip = clips.rbegin(); clip != clips.rend(); ++clip) {
        // A clip that was already paused is not recorded, so the resume does not start it.
        if (checkNoPause(*clip) || (*clip)->isPause()) continue;
        (*clip)->pause(true);
        frozen->clips.push_back(*clip);
    }

    ZSetTimeout::stop();
    const auto members = AnimationClock::members();
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        // The timers are halted and restarted through ZSetTimeout itself, so its instance is not
        // taken off the clock here.
        if (checkNoPause(member->object) || member->object == ZSetTimeout::instance) continue;
        AnimationClock::remove(*member);
        frozen->clockMembers.push_back(*member);
    }
}

void thaw() {
    // Emptied before anything wakes, so code that runs during the thaw already sees realIsPauseing
    // as false.
    const Frozen waking = *std::exchange(frozen, std::nullopt);
    // The list was filled last first; walking it backwards puts A, B, C back on the clock in that
    // order.
    for (auto member = waking.clockMembers.rbegin(); member != waking.clockMembers.rend(); ++member) {
        // The record keeps its objects alive, but they may have been disposed during the pause.
        if (!member->object->isDisposed()) AnimationClock::add(*member);
    }
    for (auto clip = waking.clips.rbegin(); clip != waking.clips.rend(); ++clip) {
        if (!(*clip)->isDisposed()) (*clip)->pause(false);
    }
    ZSetTimeout::play();
}

void beginPause(const Value& owner) {
    // Recorded even when a pause is already running, so that this owner's resume is waited for as
    // well.
    if (owner.isPresent() && !owners->contains(owner)) owners->push(owner);
    if (countsAsPaused || frozen) return;

    // Listeners hear of the pause before anything is stopped.
    setIsPauseing(true);
    // A listener may have paused or resumed in its turn.
    if (!frozen) freeze();
}

void endPause(const Value& owner) {
    if (owner.isPresent()) {
        owners->remove(owner);
        // If A and B have paused, A's resume ends here, and B's goes on to wake the world.
        if (!owners->empty()) return;
    }
    // A resume without an owner overrides all the pauses still recorded.
    owners->clear();
    // A screen may have lowered the flag by hand; the listeners still hear of the resume.
    if (frozen) setIsPauseing(true);
    if (frozen) thaw();
    // Lowered after the thaw, so the listeners find the world running.
    setIsPauseing(false);
}

}  // namespace

void pauseAll(bool pause, const Value& owner) {
    guard("pauseAll:", [&] { pause ? beginPause(owner) : endPause(owner); });
}

bool isPauseing() {
    return countsAsPaused;
}

void setIsPauseing(bool isPauseing) {
    // The flag changes before the listeners are told, so they read the new value. Setting the same
    // value again tells nobody.
    if (std::exchange(countsAsPaused, isPauseing) != isPauseing) listeners.notify();
}

bool realIsPauseing() {
    return frozen.has_value();
}

void addPauseModifyListener(const Function& listener) {
    listeners.add(listener);
}

void removePauseModifyListener(const Function& listener) {
    listeners.remove(listener);
}

void addNoPause(const Ref<Object>& object) {
    // Clears out entries whose objects are gone, which keeps the list from growing with ended
    // tweens.
    std::erase_if(exempt, [](const Weak<Object>& entry) { return !entry.lock(); });
    if (object && !checkNoPause(object)) exempt.emplace_back(object);
}

void removeNoPause(const Ref<Object>& object) {
    std::erase_if(exempt, [&](const Weak<Object>& entry) { return entry.lock() == object; });
}

bool checkNoPause(const Ref<Object>& object) {
    // An expired entry locks to null, so without this test a null object would count as exempt.
    return object &&
           std::ranges::any_of(exempt, [&](const Weak<Object>& entry) { return entry.lock() == object; });
}

void abandonPause() {
    if (!frozen) return;
    frozen.reset();
    setIsPauseing(false);
    // setIsPauseing is silent when a screen had already lowered the flag; this call reaches the
    // listeners in that case too.
    listeners.notify();
}

}  // namespace quorin::Util
