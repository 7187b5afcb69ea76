/*
 * Keeps the moving objects in one process-wide list and advances them in list order. Each object
 * stores its own index in that list, so joining, leaving and the membership test need no search.
 * Leaving only empties the slot; the list is compacted and renumbered when a tick starts while no
 * other is in progress.
 */
#include "platform/time/AnimationClock.h"

#include "runtime/Guard.h"

namespace quorin {
namespace {

/// A member that leaves makes a gap, closed before the next tick, so a tick in progress keeps its place.
struct Roster {
    std::vector<AnimationClock::Member> slots;
    // A count and not a flag, so that a tick started inside another does not move slots under the
    // outer one.
    int ticksInProgress = 0;
    bool isSuspended = false;
};

// Never destroyed: members may belong to modules whose statics are gone by then.
Roster& roster() {
    static auto* roster = new Roster;
    return *roster;
}

}  // namespace

AnimationClock::Member AnimationClock::Member::of(Object* object) {
    Member member;
    member.animatable = dynamic_cast<Animatable*>(object);
    if (member.animatable) member.object = object;
    return member;
}

void AnimationClock::add(const Member& member) {
    if (!member.animatable || contains(member)) return;

    member.animatable->clockSlot_ = roster().slots.size();
    roster().slots.push_back(member);
}

void AnimationClock::remove(const Member& member) {
    if (!contains(member)) return;

    // The exchange yields the index and marks the object as off the clock; the empty Member then
    // drops the clock's reference.
    roster().slots[std::exchange(member.animatable->clockSlot_, Animatable::kNoSlot)] = {};
}

bool AnimationClock::contains(const Member& member) {
    return member.animatable && member.animatable->clockSlot_ != Animatable::kNoSlot;
}

void AnimationClock::purge() {
    for (const Member& member : members()) remove(member);
}

std::vector<AnimationClock::Member> AnimationClock::members() {
    std::vector<Member> present;
    for (const Member& member : roster().slots) {
        if (member.animatable) present.push_back(member);
    }
    return present;
}

void AnimationClock::setSuspended(bool suspended) {
    roster().isSuspended = suspended;
}

bool AnimationClock::isSuspended() {
    return roster().isSuspended;
}

void AnimationClock::advanceTime(double time) {
    Roster& clock = roster();
    if (clock.ticksInProgress == 0) closeGaps();
    if (clock.isSuspended) return;

    ++clock.ticksInProgress;
    // Fixed before the loop, so members that join meanwhile wait. The loop goes by index because
    // add may reallocate the slots.
    const std::size_t end = clock.slots.size();
    for (std::size_t i = 0; i < end; ++i) {
        Animatable* const member = clock.slots[i].animatable;
        if (member) guard("advanceTimeErr:", [&] { member->advanceTime(time); });
    }
    --clock.ticksInProgress;
}

void AnimationClock::closeGaps() {
    auto& slots = roster().slots;
    std::erase_if(slots, [](const Member& member) { return !member.animatable; });
    // With A, a gap and C, C moves from slot 2 to 1. Without its new number, remove would empty
    // the wrong slot.
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].animatable->clockSlot_ = i;
}

}  // namespace quorin
