#pragma once

#include "game/fighter/BasicPerson.h"

namespace quorin {

/// The base of a fighter facet's own state and steps: an actor facet that knows its owner as a fighter.
class FighterFacet : public ActorFacet {
public:
    explicit FighterFacet(ZGameSprite& owner)
        : ActorFacet(owner), fighter(static_cast<BasicPerson&>(owner)) {}

    BasicPerson& fighter;
};

}  // namespace quorin
