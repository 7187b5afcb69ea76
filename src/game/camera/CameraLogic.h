#pragma once

#include "runtime/Event.h"

namespace quorin {

/// Moves and zooms a world's content so that the wanted part of it is in view.
class CameraLogic : public EventDispatcher {
public:
    /// The edges of the view, in the world's space.
    double left() const;
    double right() const;
    double top() const;
    double bottom() const;
};

}  // namespace quorin
