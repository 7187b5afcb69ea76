#pragma once

#include <memory>

#include "runtime/Function.h"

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
        return Function(Ref<Callable>::adopt(new Step<T, Method T::*>(static_cast<T&>(*this), step)));
    }

    ZWorld& world;

private:
    template <class T, class Method>
    class Step final : public Callable {
    public:
        Step(T& facet, Method method) : owner_(&facet.world), facet_(facet), method_(method) {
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

/// The world's slot for one facet, made at first use and then kept as long as the world.
template <class Facet>
class WorldFacetOf {
public:
    explicit WorldFacetOf(ZWorld& owner) : owner_(owner) {}

    Facet* operator->() const {
        if (!facet_) facet_ = std::make_unique<Facet>(owner_);
        return static_cast<Facet*>(facet_.get());
    }
    bool isMade() const { return facet_ != nullptr; }
    /// Lets go of the facet's state; the next use makes it afresh.
    void reset() { facet_.reset(); }

private:
    ZWorld& owner_;
    mutable std::unique_ptr<WorldFacet> facet_;
};

}  // namespace quorin
