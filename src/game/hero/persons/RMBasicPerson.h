#pragma once

#include "game/fighter/BasicPerson.h"

namespace quorin {

/// The default fighter.
class RMBasicPerson : public BasicPerson {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false, const Value& initObj = {});
};

}  // namespace quorin
