#pragma once

#include "game/actor/ZGameSprite.h"

namespace quorin {

/// An actor that fights.
class BasicPerson : public ZGameSprite {
public:
    bool isFighter() const override { return true; }

    /// The soul that a summoned partner embodies; empty for any other fighter.
    std::string soulId;
};

}  // namespace quorin
