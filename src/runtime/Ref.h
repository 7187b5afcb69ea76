#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace quorin {

/// What a `Value` holds. Everything from `Text` on is counted.
enum class Kind : uint8_t { Undefined, Null, Bool, Number, Text, Record, List, Bytes, Function, Object };

/// The base of whatever a `Ref` can hold: an intrusive count, for use by one thread at a time.
/// Plain data derives from it directly and is freed at once; engine objects derive from `Object`.
class Counted {
public:
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void retain() const { ++count_; }
    void release() const {
        if (--count_ == 0) const_cast<Counted*>(this)->lastReferenceGone();
    }
    uint32_t refCount() const { return count_; }
    /// The kind of a `Value` that refers to this; `Undefined` for what no `Value` can refer to.
    Kind valueKind() const { return valueKind_; }

protected:
    explicit Counted(Kind valueKind = Kind::Undefined) : valueKind_(valueKind) {}
    virtual ~Counted() = default;
    virtual void lastReferenceGone();

private:
    mutable uint32_t count_ = 1;  // The reference that `make` hands out.
    Kind valueKind_;
};

[[noreturn]] void failNullReference();

/// A counted reference. Going through a null one throws. It can be copied, tested and destroyed where `T`
/// is only forward-declared, and converts from a raw pointer, so `this` can be passed for it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(const_cast<std::remove_const_t<T>*>(target)) { retain(); }
    Ref(const Ref& other) : target_(other.target_) { retain(); }
    Ref(Ref&& other) noexcept : target_(other.target_) { other.target_ = nullptr; }
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : target_(other.counted()) {
        retain();
    }
    ~Ref() {
        if (target_) target_->release();
    }

    Ref& operator=(Ref other) noexcept {
        Counted* const previous = target_;
        target_ = other.target_;
        other.target_ = previous;
        return *this;
    }

    /// Takes over the reference that a newly allocated target starts with.
    static Ref adopt(T* fresh) {
        Ref ref;
        ref.target_ = const_cast<std::remove_const_t<T>*>(fresh);
        return ref;
    }

    T* get() const { return static_cast<T*>(target_); }
    Counted* counted() const { return target_; }
    T* operator->() const {
        if (!target_) failNullReference();
        return static_cast<T*>(target_);
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return target_ != nullptr; }

    /// The target as a `U`, or null when it is none.
    template <class U>
    Ref<U> as() const {
        return dynamic_cast<U*>(target_);
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return target_ == other.counted();
    }
    bool operator==(const Counted* other) const { return target_ == other; }

private:
    void retain() const {
        if (target_) target_->retain();
    }

    Counted* target_ = nullptr;
};

/// Allocates a `T` and then runs its public `construct(arguments...)`, in which virtual calls reach the
/// subclass and `this` may be handed out. A class whose C++ constructor takes the arguments gets them there
/// instead, and then a plain `construct()`.
template <class T, class... Arguments>
Ref<T> make(Arguments&&... arguments) {
    if constexpr (requires { new T(std::forward<Arguments>(arguments)...); }) {
        auto made = Ref<T>::adopt(new T(std::forward<Arguments>(arguments)...));
        if constexpr (requires { made->construct(); }) made->construct();
        return made;
    } else {
        auto made = Ref<T>::adopt(new T());
        made->construct(std::forward<Arguments>(arguments)...);
        return made;
    }
}

}  // namespace quorin

template <class T>
struct std::hash<quorin::Ref<T>> {
    size_t operator()(const quorin::Ref<T>& ref) const noexcept { return std::hash<void*>()(ref.counted()); }
};
