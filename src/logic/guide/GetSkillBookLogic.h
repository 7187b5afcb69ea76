#pragma once

#include "runtime/Event.h"

namespace quorin {

/// Hands the player the skill book.
class GetSkillBookLogic : public EventDispatcher {
public:
    void construct();
};

}  // namespace quorin
