#pragma once

#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "runtime/Value.h"

namespace quorin {

/// The shared body of a `Function`. Derive from it only to add a new kind of function, as the script
/// interpreter does.
class Callable : public Counted {
public:
    static constexpr Kind kValueKind = Kind::Function;

    /// Stands for a function that takes any number of arguments, or one whose number is not known.
    static constexpr int kAnyArity = -1;

    virtual Value call(Args arguments) = 0;
    /// How many arguments the function takes.
    virtual int arity() const { return kAnyArity; }
    bool isSameAs(const Callable& other) const;

protected:
    Callable() : Counted(kValueKind) {}

    /// Makes this equal to every other callable with the same receiver and code. Without it, a callable
    /// equals only itself.
    template <class Code>
    void identifyAs(const void* receiver, Code code) {
        static_assert(sizeof code <= sizeof code_);
        receiver_ = receiver;
        std::memcpy(code_, &code, sizeof code);
    }

private:
    const void* receiver_ = nullptr;
    uintptr_t code_[2] = {};
};

namespace detail {

const Value& argumentAt(Args arguments, size_t index);
std::vector<Value> withDefaults(Args given, std::vector<Value> defaults);

/// Argument `index` in a form that binds to a parameter of type `P` for the length of the call.
template <class P>
decltype(auto) argument(Args arguments, size_t index) {
    using Plain = std::remove_cvref_t<P>;
    if constexpr (std::same_as<Plain, Args>) {
        return index < arguments.size() ? arguments.subspan(index) : Args();
    } else if constexpr (std::same_as<Plain, Value>) {
        return argumentAt(arguments, index);
    } else if constexpr (std::same_as<Plain, std::string_view> || std::same_as<Plain, Key>) {
        return fromValue<Text>(argumentAt(arguments, index));
    } else if constexpr (std::is_base_of_v<Counted, Plain>) {
        Plain* const target = fromValue<Plain*>(argumentAt(arguments, index));
        if (!target) failNullReference();
        return *target;
    } else {
        return fromValue<Plain>(argumentAt(arguments, index));
    }
}

/// Calls C++ code with `Value`s for its parameters.
template <class Result, class... Parameters>
struct Caller {
    using Indices = std::index_sequence_for<Parameters...>;
    /// A parameter of type `Args` takes all that remain.
    static constexpr int arity = (std::same_as<std::remove_cvref_t<Parameters>, Args> || ...)
                                     ? -1
                                     : static_cast<int>(sizeof...(Parameters));

    template <class Code, size_t... I>
    static Value plain(Code& code, [[maybe_unused]] Args arguments, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<Result>) {
            code(argument<Parameters>(arguments, I)...);
            return {};
        } else {
            return code(argument<Parameters>(arguments, I)...);
        }
    }

    template <class T, class Method, size_t... I>
    static Value method(T& self, Method method, [[maybe_unused]] Args arguments, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<Result>) {
            (self.*method)(argument<Parameters>(arguments, I)...);
            return {};
        } else {
            return (self.*method)(argument<Parameters>(arguments, I)...);
        }
    }
};

template <class R, class... P>
Caller<R, P...> callerFor(R (*)(P...));
template <class R, class C, class... P>
Caller<R, P...> callerFor(R (C::*)(P...));
template <class R, class C, class... P>
Caller<R, P...> callerFor(R (C::*)(P...) const);
template <class Lambda>
auto callerFor(const Lambda&) -> decltype(callerFor(&Lambda::operator()));

template <class Code>
using CallerFor = decltype(callerFor(std::declval<Code>()));

template <class Code>
class PlainCallable final : public Callable {
public:
    explicit PlainCallable(Code code) : code_(std::move(code)) {
        if constexpr (std::is_pointer_v<Code>) identifyAs(nullptr, code_);
    }
    Value call(Args arguments) override {
        return CallerFor<Code>::plain(code_, arguments, typename CallerFor<Code>::Indices());
    }
    int arity() const override { return CallerFor<Code>::arity; }

private:
    Code code_;
};

template <class T, class Method>
class MethodCallable final : public Callable {
public:
    MethodCallable(T* receiver, Method method) : receiver_(receiver), method_(method) {
        identifyAs(receiver_.counted(), method);
    }
    Value call(Args arguments) override {
        return CallerFor<Method>::method(*receiver_, method_, arguments,
                                         typename CallerFor<Method>::Indices());
    }
    int arity() const override { return CallerFor<Method>::arity; }

private:
    Ref<T> receiver_;
    Method method_;
};

}  // namespace detail

/// Something to call with `Value`s, or null. The same method of the same object, or the same free function,
/// compares equal; a lambda equals only the copies of the `Function` that was made from it.
///
/// Arguments are converted as `fromValue` does, missing ones count as undefined and extra ones are dropped.
/// A last parameter of type `Args` takes all that remain. A method holds its receiver; a lambda that may
/// outlive `this` must capture a `Ref`, as in `[this, self = Ref(this)]`.
class Function {
public:
    Function() = default;
    Function(std::nullptr_t) {}
    explicit Function(Ref<Callable> callable) : callable_(std::move(callable)) {}
    template <class Code, class = detail::CallerFor<Code>>
        requires(!std::is_member_pointer_v<Code>)
    Function(Code code) : callable_(Ref<Callable>::adopt(new detail::PlainCallable<Code>(std::move(code)))) {}
    template <class Receiver, class Method, class T>
    Function(Receiver* receiver, Method T::*method)
        : callable_(Ref<Callable>::adopt(new detail::MethodCallable<T, Method T::*>(receiver, method))) {}
    template <class Receiver, class Method, class T>
    Function(const Ref<Receiver>& receiver, Method T::*method) : Function(&*receiver, method) {}

    /// Throws when null.
    template <class... Arguments>
    Value operator()(Arguments&&... arguments) const {
        const Value values[] = {Value(std::forward<Arguments>(arguments))..., Value()};
        return apply(Args(values, sizeof...(Arguments)));
    }
    Value apply(Args arguments) const;

    /// This function with `defaults[i]` standing in when argument `i` is missing or undefined. C++ default
    /// arguments are invisible through a pointer, so those other than 0, "", false, NaN and null go here.
    Function withDefaults(std::vector<Value> defaults) const;

    /// How many arguments it takes; `Callable::kAnyArity` when that is not known.
    int arity() const { return callable_ ? callable_->arity() : Callable::kAnyArity; }

    explicit operator bool() const { return static_cast<bool>(callable_); }
    bool operator==(const Function& other) const;
    Callable* callable() const { return callable_.get(); }

private:
    Ref<Callable> callable_;
};

/// Calls `function` with the first of `forms`, the longest first, that it takes all the arguments of, and
/// with the last when it takes fewer than any. Hooks written for fewer arguments than a caller has are called
/// so: extra arguments would be dropped from the end, while a shorter form may leave out others.
Value applyFitting(const Function& function, std::initializer_list<Args> forms);

template <>
struct ValueTraits<Function> {
    static Value to(const Function& function) { return function.callable(); }
    static Function from(const Value& value) { return Function(Ref(fromValue<Callable*>(value))); }
};

}  // namespace quorin
