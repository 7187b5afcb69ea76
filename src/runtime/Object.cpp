/*
 * Keeps every live engine object on one doubly linked list and delays the freeing of most of them.
 * An object that loses its last reference is queued, and `freeUnreferenced` later deletes it
 * unless it has been referenced again. Member access by name goes through the class's table, and
 * the census walks the linked list. The list and the queue are plain globals without locks, so one
 * thread must own all objects.
 */
#include "runtime/Object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

// Head of the list of live objects; `older_` leads on from it. Constructor and destructor keep
// both directions in step.
Object* newest = nullptr;

// Never destroyed: statics elsewhere let go of their objects while the process ends.
std::vector<Object*>& unreferenced() {
    static auto* objects = new std::vector<Object*>;
    return *objects;
}

}  // namespace

Object::Object(Freed freed) : Counted(Kind::Object), freed_(freed), older_(newest) {
    if (newest) newest->newer_ = this;
    newest = this;
}

Object::~Object() {
    // Weak references share this cell and may outlive the object, so they must find null here.
    if (weakLink_) weakLink_->target = nullptr;
    if (older_) older_->newer_ = newer_;
    (newer_ ? newer_->older_ : newest) = older_;
}

void Object::lastReferenceGone() {
    if (freed_ == Freed::AtOnce) return Counted::lastReferenceGone();
    // The flag keeps an object from being queued twice, and so deleted twice, when it is
    // referenced and let go again before the queue is worked off.
    if (!std::exchange(awaitsFreeing_, true)) unreferenced().push_back(this);
}

void Object::freeUnreferenced() {
    auto& objects = unreferenced();
    // Deleting an object can let go of others, which join the queue during the loop. Each one is
    // therefore popped before it is deleted, and the loop runs until nothing is left.
    while (!objects.empty()) {
        Object* const object = objects.back();
        objects.pop_back();
        if (object->refCount() > 0) {
            object->awaitsFreeing_ = false;  // Somebody took `this` again.
        } else {
            delete object;
        }
    }
}

Value Object::getMember(Key name) {
    const Member* member = findMember(name);
    return member ? member->read(*this) : Value();
}

void Object::setMember(Key name, const Value& value) {
    const Member* member = findMember(name);
    if (!member) fail("{} has no member \"{}\"", className(), name);
    member->write(*this, value);
}

bool Object::hasMember(Key name) const {
    return findMember(name) != nullptr;
}

std::string Object::className() const {
    char* const demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr);
    const std::string name = demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    // Template arguments go first, since they may contain "::" themselves:
    // "quorin::Box<quorin::Item>" gives "Box".
    return text::afterLast(text::before(name, "<"), "::");
}

std::string Object::toText() const {
    return "[object " + className() + "]";
}

Ref<WeakLink> Object::weakLink() {
    // Made on first demand and then shared, so that two `Weak` to the same object compare equal.
    if (!weakLink_) {
        weakLink_ = make<WeakLink>();
        weakLink_->target = this;
    }
    return weakLink_;
}

std::vector<Census::Row> Census::take() {
    std::map<std::string, int> counts;
    for (const Object* object = newest; object; object = object->older_) ++counts[object->className()];

    std::vector<Row> rows;
    for (const auto& [className, count] : counts) rows.push_back({className, count});
    // The map yields names in alphabetical order, and the stable sort keeps that order among equal
    // counts.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.count > b.count; });
    return rows;
}

int Census::count(std::string_view className) {
    for (const Row& row : take()) {
        if (row.className == className) return row.count;
    }
    return 0;
}

// Objects that are queued but not yet deleted still count, here and in `take`.
int Census::total() {
    int count = 0;
    for (const Object* object = newest; object; object = object->older_) ++count;
    return count;
}

}  // namespace quorin
