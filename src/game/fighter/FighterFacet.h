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

/// A parameter string of a shared designer row, parsed on first use and kept in the row in its place.
Value parsedParams(const Value& row, Key key);

}  // namespace quorin
