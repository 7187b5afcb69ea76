#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Turns the whole screen over like the page of a book.
class ZBookEffect : public Object {
public:
    static Ref<ZBookEffect> getInstance();

    /// Turns to `next` in `speed` seconds, after `delay` ms, and calls `finRet` once the book has faded.
    /// False, and no call, when it cannot: another page is still turning.
    bool start(const Function& finRet = nullptr, const Ref<DisplayObject>& next = nullptr, double delay = 0,
               double speed = 0.5);

private:
    static Ref<ZBookEffect> instance;
};

}  // namespace quorin
