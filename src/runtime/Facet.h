#pragma once

#include <memory>

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

namespace detail {

/// A facet's method bound to the facet. It holds the object the facet belongs to, which keeps the facet.
template <class T, class Method>
class FacetStep final : public Callable {
public:
    FacetStep(Object& owner, T& facet, Method method) : owner_(&owner), facet_(facet), method_(method) {
        identifyAs(&facet, method);
    }
    Value call(Args arguments) override {
        using Caller = detail::CallerFor<Method>;
        return Caller::method(facet_, method_, arguments, typename Caller::Indices());
    }
    int arity() const override { return detail::CallerFor<Method>::arity; }

private:
    Ref<Object> owner_;
    T& facet_;
    Method method_;
};

}  // namespace detail

/// One step of a facet of `owner` as a listener or timer. Like a bound method, it has identity and holds
/// the owner, which holds the facet.
template <class T, class Method>
Function bindFacetStep(Object& owner, T& facet, Method T::*step) {
    return Function(Ref<Callable>::adopt(new detail::FacetStep<T, Method T::*>(owner, facet, step)));
}

/// A large object's slot for the state of one of its facets: made at first use, then kept as long as the
/// object. `Base` is the facets' common base, whose constructor takes the owner.
template <class Facet, class Owner, class Base>
class FacetSlot {
public:
    explicit FacetSlot(Owner& owner) : owner_(owner) {}

    Facet* operator->() const {
        if (!facet_) facet_ = std::make_unique<Facet>(owner_);
        return static_cast<Facet*>(facet_.get());
    }
    bool isMade() const { return facet_ != nullptr; }
    /// Lets go of the facet's state; the next use makes it afresh.
    void reset() { facet_.reset(); }

private:
    Owner& owner_;
    mutable std::unique_ptr<Base> facet_;
};

}  // namespace quorin
