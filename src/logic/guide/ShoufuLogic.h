#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// "Shoufu": the capture of a defeated enemy's soul.
class ShoufuLogic : public Object {
public:
    /// True when the capture starts or waits its turn.
    static bool show(const Ref<ZGameSprite>& actor, bool isShowCatch = false, int count = 1);
    /// Resets the capture sequence, at a scene change.
    static void init();
    /// The actor whose capture runs, or null.
    static Ref<ZGameSprite> zg;
    /// `fun()` hears that the running capture has closed.
    static void addCloseListener(const Function& fun);
    static void removeCloseListener(const Function& fun);
};

}  // namespace quorin
