#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The player's whole persistent state.
class RoleInfo : public EventDispatcher {
public:
    static Ref<RoleInfo> instance;
    static Ref<RoleInfo> getInstance();

    double startTime() const;
};

}  // namespace quorin
