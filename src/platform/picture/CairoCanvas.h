#pragma once

#include "platform/geometry/Matrix.h"

struct _cairo;
struct _cairo_surface;

namespace quorin {

class Picture;

/// Lets Cairo paint straight into a picture, whose pixel format is Cairo's own. For this folder only.
class CairoCanvas {
public:
    explicit CairoCanvas(Picture& picture);
    CairoCanvas(const CairoCanvas&) = delete;
    ~CairoCanvas();

    _cairo* context() const { return context_; }
    _cairo_surface* surface() const { return surface_; }
    /// Places all that is painted from now on. False, and nothing changes, for a matrix that flattens
    /// the plane or is not finite: Cairo would refuse every later call.
    bool transform(const Matrix& matrix);

private:
    _cairo_surface* surface_;
    _cairo* context_;
};

}  // namespace quorin
