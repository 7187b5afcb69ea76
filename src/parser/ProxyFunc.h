#pragma once

#include "runtime/Function.h"

namespace quorin {

class DY;

/// A script's method as a function value, bound to its instance.
class ProxyFunc final : public Callable {
public:
    /// The same value for the same instance and method until `clearCache`, so that a listener can be removed
    /// by it. Throws when the class has no such method.
    static Function getAFunc(DY& instance, Key name);
    /// Lets go of every instance that has handed out a method.
    static void clearCache();

    ProxyFunc(DY& instance, Key name, int parameters);
    Value call(Args arguments) override;
    int arity() const override { return parameters_; }

private:
    Ref<DY> instance_;
    Text name_;
    int parameters_;
};

}  // namespace quorin
