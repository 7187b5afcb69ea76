#pragma once

#include "game/hero/persons/RMBasicPerson.h"

namespace quorin {

/// A bird: it enters a fight from above the camera in its flying idle, and comes down by its labels and AI.
class Bird : public RMBasicPerson {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false);
    void fightInit() override;
};

}  // namespace quorin
