#pragma once

#include "game/actor/ZGameSprite.h"

namespace quorin {

/// The default fighter.
class RMBasicPerson : public ZGameSprite {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false, const Value& initObj = {});
};

}  // namespace quorin
