#pragma once

#include "runtime/Object.h"

namespace quorin {

class Tween;
class ZClip;

/// Slides the map HUD's current-mission tip in from the left and out again. The tip's `obj` holds the
/// mission that it shows, null once it has slid out.
class ShowMissionIcoCont {
public:
    /// Slides in the main mission; slides the tip out when it shows that mission already, or there is none.
    static void show(const Ref<ZClip>& zm);
    static void hidden(const Ref<ZClip>& zm);
    static void dispose();

    /// The resting x of the tip, taken from the first tip shown.
    static double srcX;

private:
    static Ref<Tween> t;
};

}  // namespace quorin
