#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The partner arena's screen.
class PartnerArena2 : public EventDispatcher {
public:
    static Ref<PartnerArena2> instance;
    static Ref<PartnerArena2> getInstance();

    Value start();
};

}  // namespace quorin
