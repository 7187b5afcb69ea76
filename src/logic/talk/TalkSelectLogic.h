#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The option-list controller: one list of choices at a time, the others queued behind it.
class TalkSelectLogic : public Object {
public:
    static Ref<TalkSelectLogic> instance;
    static Ref<TalkSelectLogic> getInstance();

    /// Opens the options of `selectID` with `content` as the question; `selectRet(option or null, ...argas)`.
    /// Mask mode 1 darkens the screen, -1 lays an invisible mask.
    void show(const Value& selectID, const MaybeText& content, const Function& selectRet,
              const Value& argas = {}, int maskType = 1, int selectPositionType = 0);
    /// Closes the shown list; with `isClearCatch` also drops the queued ones.
    void close(bool isClearCatch = false);

    /// The list is closing.
    bool isCloseing = false;
};

}  // namespace quorin
