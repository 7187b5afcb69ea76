#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The smith's refining screen.
class CastLogic : public EventDispatcher {
public:
    static Ref<CastLogic> instance;
    static Ref<CastLogic> getInstance();

    Value start();
};

}  // namespace quorin
