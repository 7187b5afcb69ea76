#pragma once

#include "runtime/Facet.h"

namespace quorin {

class ZGameSprite;

/// The base of the state and the steps that only one facet of an actor uses. Such a struct is nested in
/// `ZGameSprite`, so it reaches all of the actor, and is defined beside the facet's code:
///
///     struct ZGameSprite::Lanes : ActorFacet {
///         using ActorFacet::ActorFacet;
///         void settle();
///     };
class ActorFacet {
public:
    explicit ActorFacet(ZGameSprite& owner) : actor(owner) {}
    ActorFacet(const ActorFacet&) = delete;
    virtual ~ActorFacet() = default;

    /// A step as a listener or timer. Like a bound method, it has identity and holds the actor.
    template <class Method, class T>
    Function bind(Method T::*step) {
        return bindFacetStep(actor, static_cast<T&>(*this), step);
    }

    ZGameSprite& actor;
};

/// An actor's slot for one facet, which is made at first use and then lives as long as the actor.
template <class Facet>
using FacetOf = FacetSlot<Facet, ZGameSprite, ActorFacet>;

}  // namespace quorin
