#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Quad;
class Texture;
class ZClip;

/// A clip's background picture, cut along the lines of its record's `uiObj9` so that the corners keep their
/// size while the middle stretches.
class UISlices : public Counted {
public:
    /// Replaces the clip's first child by its pieces. Null when there are no lines, or that is no picture.
    static Ref<UISlices> cut(ZClip& clip);

    /// `size` is in the clip's own units.
    void layOut(const ZClip& clip, Point size);
    void disposeMasks();

private:
    /// With any other number of lines the pieces stay as they were cut.
    enum class Ro9Type { fixed, grid, column, row };

    void addPieces(ZClip& clip, const Ref<Texture>& texture, const Value& lines);
    void layOutGrid(const ZClip& clip, Point size);
    /// NaN leaves that side of the piece as it is.
    void clipPiece(const Ref<DisplayObject>& piece, double width, double height);

    /// The columns from the left, each from the top.
    std::vector<std::vector<Ref<DisplayObject>>> yxArr_;
    Ro9Type ro9Type_ = Ro9Type::fixed;
    /// Below this size the middle of a grid is cut off, and no longer squeezed.
    std::optional<Point> smallestMiddle_;
    std::unordered_map<Ref<DisplayObject>, Ref<Quad>> maskCatch_;
};

}  // namespace quorin
