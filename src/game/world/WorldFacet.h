#pragma once

#include "runtime/Facet.h"

namespace quorin {

class ZWorld;

/// The base of the state and the steps that only one facet of the world uses. Such a struct is nested in
/// `ZWorld` and defined beside the facet's code, where it reaches all of the world.
class WorldFacet {
public:
    explicit WorldFacet(ZWorld& owner) : world(owner) {}
    WorldFacet(const WorldFacet&) = delete;
    virtual ~WorldFacet() = default;

    /// A step as a listener or timer. Like a bound method, it has identity and holds the world.
    template <class Method, class T>
    Function bind(Method T::*step) {
        return bindFacetStep(world, static_cast<T&>(*this), step);
    }

    ZWorld& world;
};

/// The world's slot for one facet, made at first use and then kept as long as the world.
template <class Facet>
using WorldFacetOf = FacetSlot<Facet, ZWorld, WorldFacet>;

}  // namespace quorin
