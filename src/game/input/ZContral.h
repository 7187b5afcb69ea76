#pragma once

#include <string_view>

#include "runtime/Event.h"

namespace quorin {

/// The player's input: it turns keys, touches and the on-screen pad into a fighter's virtual keys.
class ZContral : public EventDispatcher {
public:
    /// The keyboard's code for a virtual key such as "a" or "left"; 0 for a name that is none.
    static int getKeyCode(std::string_view k);
};

}  // namespace quorin
