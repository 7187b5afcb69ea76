#pragma once

#include <memory>

#include "runtime/Object.h"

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
        return Function(Ref<Callable>::adopt(new Step<T, Method T::*>(static_cast<T&>(*this), step)));
    }

    ZGameSprite& actor;

private:
    template <class T, class Method>
    class Step final : public Callable {
    public:
        Step(T& facet, Method method) : owner_(&facet.actor), facet_(facet), method_(method) {
            identifyAs(&facet, method);
        }
        Value call(Args arguments) override {
            using Caller = detail::CallerFor<Method>;
            return Caller::method(facet_, method_, arguments, typename Caller::Indices());
        }

    private:
        Ref<Object> owner_;
        T& facet_;
        Method method_;
    };
};

/// An actor's slot for one facet, which is made at first use and then lives as long as the actor.
template <class Facet>
class FacetOf {
public:
    explicit FacetOf(ZGameSprite& owner) : owner_(owner) {}

    Facet* operator->() const {
        if (!facet_) facet_ = std::make_unique<Facet>(owner_);
        return static_cast<Facet*>(facet_.get());
    }
    bool isMade() const { return facet_ != nullptr; }

private:
    ZGameSprite& owner_;
    mutable std::unique_ptr<ActorFacet> facet_;
};

}  // namespace quorin
