#pragma once

#include "runtime/Object.h"

namespace quorin {

class Event;

/// Sets up the fight with a roaming boss of the world map: at the start of the fight every enemy gets the
/// boss numbers and the capture chance of the tier that the day's paid refreshes reached, and the enemies are
/// watched, so that a later call after one has fallen leads back to the world map.
class CycleFightLogic : public Object {
public:
    static Ref<CycleFightLogic> instance;
    static Ref<CycleFightLogic> getInstance();

    /// Sets up the boss fight of the world the stage has built.
    void start();

    /// The capture chance of the current boss fight, in per cent; NaN outside a tier. The refresh service
    /// writes it too.
    static inline double gchance = kNaN;
    /// The end of this boss fight has been handled.
    bool isExecDie = false;

private:
    void dieHandle(const Event& event);
    void shoufuHandle(const Event& event);
    /// Stage-leave listeners, which drop their key and unregister themselves.
    bool dropStoryMark();
    bool dropFinishedMark();
};

}  // namespace quorin
