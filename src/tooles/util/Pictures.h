#pragma once

#include <optional>

#include "platform/geometry/Rect.h"
#include "runtime/Ref.h"

namespace quorin {
class Picture;
}

namespace quorin::Util {

/// A copy without the empty margins, or null when nothing is left. `rect` is told where the copy lay.
Ref<Picture> cutEmptyImage(const Ref<Picture>& bd, Rect* rect = nullptr);

/// A smoothed copy at another scale; at scale 1 and with no frame, the picture itself. `frame` is half the
/// size of a canvas on which the picture is first centred, and then moved by `position`.
Ref<Picture> resizeBitmap(const Ref<Picture>& bd, double scale, std::optional<Point> frame = {},
                          Point position = {});

/// The displacement map of the water effect: `wn` waves from red to blue and back, from top to bottom.
Ref<Picture> getWaterBitmapData(int w, int h, double wn);

}  // namespace quorin::Util
