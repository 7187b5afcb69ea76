#pragma once

#include "platform/input/Touch.h"

namespace quorin {

/// Follows the fingers that are down on one stage and raises their events. Points are in that stage's space;
/// an id that is not down is ignored.
class TouchTracker {
public:
    void begin(int id, Point at, const Ref<DisplayObject>& target);
    void move(int id, Point at);
    void end(int id, Point at);
    void hover(int id, Point at, const Ref<DisplayObject>& target);
    /// Ends a touch where it is.
    void cancel(int id);
    void cancelAll();

private:
    struct Finger {
        Ref<Touch> touch;
        /// Keeps alive all that must hear of its end.
        std::vector<Ref<DisplayObject>> path;
    };

    static Finger land(int id, Point at, const Ref<DisplayObject>& target);
    std::optional<Finger> find(int id) const;
    void announce(const Finger& finger, TouchPhase phase, Point at);

    std::vector<Finger> fingers_;
};

}  // namespace quorin
