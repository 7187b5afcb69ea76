#pragma once

#include <vector>

#include "runtime/Object.h"

namespace quorin {

class EventDispatcher;

/// Something that happened: a type, one datum, and where it was raised. Listeners take `const Event&`, or a
/// reference to the subclass that their type carries.
class Event : public Object {
public:
    /// Types that many unrelated classes raise.
    static constexpr Key CHANGE = "change";
    static constexpr Key COMPLETE = "complete";

    explicit Event(Key type, bool bubbles = false, Value data = {});

    /// Lets the other listeners of the current target run, but none further up.
    void stopPropagation() const { stopsPropagation_ = true; }
    void stopImmediatePropagation() const { stopsPropagation_ = stopsAtOnce_ = true; }
    /// Asks whoever raised the event not to do what normally follows it.
    void preventDefault() const { isDefaultPrevented_ = true; }
    bool isDefaultPrevented() const { return isDefaultPrevented_; }
    bool stopsPropagation() const { return stopsPropagation_; }

    const Text type;
    const bool bubbles;
    Value data;
    /// Where the event was raised, and whose listener is running.
    Ref<EventDispatcher> target;
    Ref<EventDispatcher> currentTarget;

private:
    friend class EventDispatcher;

    mutable bool stopsPropagation_ = false;
    mutable bool stopsAtOnce_ = false;
    mutable bool isDefaultPrevented_ = false;
};

/// An object that others can listen to. A listener is called with (event, the event's datum).
///
/// A dispatch calls the listeners that were there when it reached this object, first added first, whatever
/// they add or remove meanwhile. What a listener throws reaches the caller of the dispatch.
class EventDispatcher : public Object {
public:
    /// Adding a listener that is already there does nothing.
    virtual void addEventListener(Key type, const Function& listener);
    virtual void removeEventListener(Key type, const Function& listener);
    virtual void removeEventListeners(Key type);
    virtual void removeAllEventListeners();
    bool hasEventListener(Key type) const;
    bool hasEventListener(Key type, const Function& listener) const;

    virtual void dispatchEvent(const Ref<Event>& event);
    /// Raises a plain event. It costs next to nothing when nobody listens.
    virtual void dispatchEventWith(Key type, bool bubbles = false, const Value& data = {});

    /// Calls this object's own listeners and leaves the event's target alone, for events that are handed to
    /// a whole tree or chain.
    void invokeEvent(Event& event);

protected:
    /// Where a bubbling event goes next.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    /// Whom this object's listeners are told the event came from and reached: itself, unless it stands in
    /// for another that hands it its listeners.
    virtual EventDispatcher* heardAs() { return this; }

private:
    struct Listener {
        Text type;
        Function function;
    };

    bool isHeard(Key type, bool bubbles) const;

    std::vector<Listener> listeners_;
};

}  // namespace quorin
