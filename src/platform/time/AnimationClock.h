#pragma once

#include <cstddef>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

/// What an engine object derives from, besides Object, to be moved by the animation clock.
class Animatable {
public:
    /// Called once a frame with the seconds since the last one.
    virtual void advanceTime(double time) = 0;

protected:
    Animatable() = default;
    ~Animatable() = default;

private:
    friend class AnimationClock;
    static constexpr std::size_t kNoSlot = ~std::size_t{0};

    std::size_t clockSlot_ = kNoSlot;
};

/// Advances everything that moves, once a frame and in the order of joining. The event loop ticks it.
///
/// Anything may be changed during a tick: a member that leaves is not advanced any more, and one that joins
/// is first advanced in the next frame. The clock keeps its members alive.
class AnimationClock {
public:
    /// An object seen as a member of the clock. Pointers and Refs convert to it.
    struct Member {
        Member() = default;
        template <class T>
        Member(T* member) : object(member), animatable(member) {}
        template <class T>
        Member(const Ref<T>& member) : Member(member.get()) {}
        /// For an object whose class is not known. Empty if it is no Animatable.
        static Member of(Object* object);

        Ref<Object> object;
        Animatable* animatable = nullptr;
    };

    /// Puts `member` last. Nothing happens if it is null or on the clock already.
    static void add(const Member& member);
    /// Nothing happens if it is null or not on the clock.
    static void remove(const Member& member);
    static bool contains(const Member& member);
    /// Removes every member.
    static void purge();
    /// The members at this moment, in order. A pause removes these, and adds them again to resume.
    static std::vector<Member> members();

    /// While suspended, frames pass the clock by; the screen does this while it is stopped.
    static void setSuspended(bool suspended);
    static bool isSuspended();

    /// One tick. A member that throws is logged and the others still run.
    static void advanceTime(double time);

private:
    static void closeGaps();
};

}  // namespace quorin
