#pragma once

#include <string>
#include <vector>

#include "runtime/Function.h"

namespace quorin {

class ClassInfo;
struct Member;

/// The cell through which `Weak` references find their object; it outlives the object.
struct WeakLink final : Counted {
    Object* target = nullptr;
};

/// The base of every engine object. Make one with `make<T>(...)` and hold it by `Ref<T>`.
///
/// An object whose last reference goes is freed only when the turn of the event loop ends, so `this` is good
/// for the whole of any call. Objects belong to the game thread.
class Object : public Counted {
public:
    /// Frees the objects that nothing refers to any more. The event loop calls it between turns.
    static void freeUnreferenced();

    /// Ends the object's part in the game and drops the references that would form a cycle. It may be called
    /// twice, and the object can still be read afterwards. Every override calls its base's.
    virtual void dispose() { isDisposed_ = true; }
    bool isDisposed() const { return isDisposed_; }

    // Members by name, for scripts, tweens and init records. They come from the class's table (see
    // `defineClass`); a class whose members are data overrides the three virtual ones.

    /// Undefined for a name that is not listed; a method comes bound to this object.
    virtual Value getMember(Key name);
    /// Throws for a name that is not listed or is read-only.
    virtual void setMember(Key name, const Value& value);
    virtual bool hasMember(Key name) const;
    /// The listed member, or null. It stays valid, and holds for every object of the same C++ type.
    const Member* findMember(Key name) const;
    /// The nearest class that has a table, or null.
    Ref<ClassInfo> classInfo() const;

    /// The C++ name of the object's class, without its namespace.
    std::string className() const;
    /// What the object gives as a text.
    virtual std::string toText() const;

    Ref<WeakLink> weakLink();

protected:
    /// When the memory goes. `AtOnce` is for short-lived data that must pass as a `Value`, such as events.
    enum class Freed : uint8_t { AtEndOfTurn, AtOnce };

    explicit Object(Freed freed = Freed::AtEndOfTurn);
    ~Object() override;

    /// A method of this object as a `Function`: `bind(&Torch::settle)`.
    template <class Method, class T>
    Function bind(Method T::*method) {
        return Function(static_cast<T*>(this), method);
    }

private:
    friend struct Census;

    void lastReferenceGone() override;

    Freed freed_;
    bool isDisposed_ = false;
    bool awaitsFreeing_ = false;
    Object* older_ = nullptr;
    Object* newer_ = nullptr;
    Ref<WeakLink> weakLink_;
};

/// A reference that does not keep its object alive.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) : link_(target ? target->weakLink() : nullptr) {}
    Weak(const Ref<T>& target) : Weak(target.get()) {}

    /// Null once the object's last `Ref` has gone.
    Ref<T> lock() const {
        Object* const target = link_ ? link_->target : nullptr;
        return target && target->refCount() > 0 ? static_cast<T*>(target) : nullptr;
    }
    bool operator==(const Weak& other) const { return link_ == other.link_; }

private:
    Ref<WeakLink> link_;
};

/// Counts the live objects, to show which ones a `dispose` has missed.
struct Census {
    struct Row {
        std::string className;
        int count;
    };

    /// The most numerous class first.
    static std::vector<Row> take();
    static int count(std::string_view className);
    static int total();
};

}  // namespace quorin
