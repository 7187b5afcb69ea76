#pragma once

#include "platform/geometry/Rect.h"

namespace quorin {

class Surface;

/// Where drawing goes: a part of a surface, and the points that it shows.
struct Target {
    enum class Stencil { test, raise, lower };

    Surface* surface = nullptr;
    /// In whole pixels of the surface.
    Rect viewport;
    /// The points that the viewport shows.
    Rect area;
    /// The pixels that may change.
    Rect clip;
    /// How many shaped masks are in force. Only pixels whose stencil holds this number are touched.
    int maskDepth = 0;
    /// Other than `test`, drawing changes those pixels' stencil and not their colour.
    Stencil stencil = Stencil::test;

    /// All of `surface`, showing `area`.
    static Target whole(Surface& surface, const Rect& area);

    /// Pixels to a point.
    Point density() const { return {viewport.width / area.width, viewport.height / area.height}; }
    Rect toPixels(const Rect& points) const;
    Rect toPoints(const Rect& pixels) const;
    /// The points that may change.
    Rect visibleArea() const { return toPoints(clip); }
    /// `points`, grown to the edges of the pixels that it touches.
    Rect snapOutwards(const Rect& points) const;

    bool operator==(const Target&) const = default;
};

}  // namespace quorin
