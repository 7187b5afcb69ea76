#pragma once

#include "platform/geometry/Rect.h"
#include "runtime/Ref.h"

namespace quorin {

class DisplayObject;
class Tween;
class ZUI;

namespace kit {

/// The room below the text of a book's face, for its page number.
inline constexpr double kBelowText = 52;

/// The zoom of a book screen's double tap: the layout grows until the text of the two open faces fills the
/// stage's width (or its height, where that is less), from the top-left corner of `a` on the left face to
/// `bottomRight` on the right face and `belowOnStage` further down on the stage at rest, and stands in the
/// middle of the width with a little room above the text.
Ref<Tween> zoomOnFaces(const Ref<ZUI>& layout, const Ref<DisplayObject>& left, const Rect& a,
                       const Ref<DisplayObject>& right, Point bottomRight, double belowOnStage);
/// Back to its rest scale at (0, 0).
Ref<Tween> zoomBack(const Ref<ZUI>& layout);

}  // namespace kit
}  // namespace quorin
