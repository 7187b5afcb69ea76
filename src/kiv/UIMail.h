/*
 * Declares the shared mail screen, an event dispatcher whose newness check needs no instance.
 */
#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The mail screen.
class UIMail : public EventDispatcher {
public:
    static Ref<UIMail> instance;
    static Ref<UIMail> getInstance();

    Value show(const Value& id = nullptr);
    void flush();
    static bool checkIsNew();
};

}  // namespace quorin
