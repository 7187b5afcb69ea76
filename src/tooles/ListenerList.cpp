/*
 * Holds distinct functions in the order they were added and calls them from last to first. Both
 * ways of notifying walk a copy and ask the live list before each call, so a listener may add or
 * remove entries while it runs.
 */
#include "tooles/ListenerList.h"

#include <algorithm>

#include "runtime/Guard.h"

namespace quorin {

void ListenerList::add(const Function& listener) {
    // An empty function is ignored, as is one already held, which keeps its place.
    if (listener && !contains(listener)) listeners_.push_back(listener);
}

void ListenerList::remove(const Function& listener) {
    if (const auto found = std::ranges::find(listeners_, listener); found != listeners_.end())
        listeners_.erase(found);
}

bool ListenerList::contains(const Function& listener) const {
    return std::ranges::find(listeners_, listener) != listeners_.end();
}

void ListenerList::notify(Args arguments) const {
    const std::vector<Function> newestFirst(listeners_.rbegin(), listeners_.rend());
    for (const Function& listener : newestFirst) {
        if (!contains(listener)) continue;
        const auto call = [&] { listener.apply(arguments); };
        errorLabel_.empty() ? guardQuietly(call) : guard(errorLabel_, call);
    }
}

void ListenerList::notifyUnguarded() const {
    for (const Function& listener : std::vector(listeners_.rbegin(), listeners_.rend())) {
        if (contains(listener)) listener();
    }
}

}  // namespace quorin
