#pragma once

#include <string>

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
    /// The kind of effect that the next capture shows, as a story sets it.
    static inline std::string showType;
    /// The display that the next capture's particles fly to, as a story sets it.
    static inline Ref<ZGameSprite> disposeTo;
    /// `fun()` hears that the running capture has closed.
    static void addCloseListener(const Function& fun);
    static void removeCloseListener(const Function& fun);
};

}  // namespace quorin
