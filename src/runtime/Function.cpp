#include "runtime/Function.h"

#include <algorithm>

namespace quorin {

bool Callable::isSameAs(const Callable& other) const {
    if (this == &other) return true;
    const bool isIdentified = receiver_ || code_[0];
    return isIdentified && receiver_ == other.receiver_ && std::equal(code_, std::end(code_), other.code_);
}

const Value& detail::argumentAt(Args arguments, size_t index) {
    static const Value missing;
    return index < arguments.size() ? arguments[index] : missing;
}

std::vector<Value> detail::withDefaults(Args given, std::vector<Value> defaults) {
    defaults.resize(std::max(defaults.size(), given.size()));
    for (size_t i = 0; i < given.size(); ++i) {
        if (!given[i].isUndefined()) defaults[i] = given[i];
    }
    return defaults;
}

Value Function::apply(Args arguments) const {
    if (!callable_) fail("call of a null function");
    // The call may overwrite the variable that holds this function.
    const Ref<Callable> running = callable_;
    return running->call(arguments);
}

Value applyFitting(const Function& function, std::initializer_list<Args> forms) {
    const int arity = function.arity();
    for (const Args form : forms) {
        if (arity == Callable::kAnyArity || static_cast<int>(form.size()) <= arity)
            return function.apply(form);
    }
    return function.apply(forms.size() > 0 ? *(forms.end() - 1) : Args());
}

Function Function::withDefaults(std::vector<Value> defaults) const {
    return [function = *this, defaults = std::move(defaults)](Args given) {
        return function.apply(detail::withDefaults(given, defaults));
    };
}

bool Function::operator==(const Function& other) const {
    if (!callable_ || !other.callable_) return callable_ == other.callable_;
    return callable_->isSameAs(*other.callable_);
}

}  // namespace quorin
