#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Sprite;
class TreeNode;
class ZHitNode;

/// An upright rectangle by two corners, with x <= x2 and y <= y2. It travels as a record of those keys.
struct HitArea {
    double x = 0;
    double y = 0;
    double x2 = 0;
    double y2 = 0;
};

template <>
struct ValueTraits<HitArea> {
    static Value to(const HitArea& area);
    static HitArea from(const Value& record);
};

/// The one place that decides whether points, spans and upright rectangles meet. An instance is a quadtree
/// of sixteen cells, for testing many rectangles against many.
class ZHitCheck : public Object {
public:
    // Points. The edges of a rectangle count as inside.

    static bool checkHitPoint2(double x, double y, double x2, double y2, double cx, double cy) {
        return x <= cx && cx <= x2 && y <= cy && cy <= y2;
    }
    static bool checkHitPoint(double x, double y, double w, double h, Point point) {
        return checkHitPoint2(x, y, x + w, y + h, point.x, point.y);
    }
    /// `area` is a record {x, y, w, h}, or absent.
    static bool checkHitAreaObj(const Value& area, double x, double y);
    static bool checkHitDisplayObj(const std::optional<HitArea>& area, double x, double y) {
        return area && checkHitPoint2(area->x, area->y, area->x2, area->y2, x, y);
    }
    /// An area with a drawing `igd` is hit only where that is drawn. Its picture is kept on it as `bd`.
    static bool checkHitPointObject(const Value& area, Point point);
    /// Here the ends are outside.
    static bool checkHitX(double x1, double x2, double x) { return x1 < x && x < x2; }

    // Spans and rectangles: (x1, y1)-(x12, y12) against (x2, y2)-(x22, y22). Those that only touch do not
    // meet.

    static bool checkIsHitX(double x1, double x12, double x2, double x22) {
        return x1 < x2 ? x12 > x2 : x22 > x1;
    }
    static bool checkIsHit(double x1, double y1, double x12, double y12, double x2, double y2, double x22,
                           double y22) {
        return checkIsHitX(x1, x12, x2, x22) && checkIsHitX(y1, y12, y2, y22);
    }
    static bool checkIsHit(const HitArea& a, const HitArea& b) {
        return checkIsHit(a.x, a.y, a.x2, a.y2, b.x, b.y, b.x2, b.y2);
    }
    /// The same by corner and size.
    static bool checkIsHit2(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                            double h2) {
        return checkIsHit(x1, y1, x1 + w1, y1 + h1, x2, y2, x2 + w2, y2 + h2);
    }
    /// The signed distance that moves the first span clear of the second. The half widths decide the side.
    static double crossX(double x1, double x12, double x2, double x22, double halfW2 = kNaN,
                         double halfW1 = kNaN);
    /// The centre of the overlap or, on an axis without one, of the gap.
    static Point crossPoint(double x1, double y1, double x12, double y12, double x2, double y2, double x22,
                            double y22);

    // Displays.

    /// Its bounds on the stage, scaled by `s` about their centre; none for a display that is not there.
    static std::optional<HitArea> getDisplayAreaObject(const Ref<DisplayObject>& d, double s = 1);
    /// For a point of the stage.
    static bool checkHitDisplay(const Ref<DisplayObject>& d, double x, double y, double s = 1) {
        return checkHitDisplayObj(getDisplayAreaObject(d, s), x, y);
    }
    static bool checkHitDisplay(const Ref<DisplayObject>& d, Point point, double s = 1) {
        return checkHitDisplay(d, point.x, point.y, s);
    }
    /// For a point of its parent's space. The display's content must begin at its origin.
    static bool checkHitDisplayLocal(const Ref<DisplayObject>& d, double x, double y);

    // The quadtree. A frame of many objects goes: `clear`, `addCheck` of each with `isClearOnly`, and then
    // `checkAllkHit`.

    /// Every query empties and refills the same list.
    using Hits = std::vector<Ref<ZHitNode>>;

    /// A debug layer gets a red box for every rectangle that is added.
    void construct(double x, double y, double w, double h, const Ref<Sprite>& debugLayer = nullptr);
    /// The objects are in no cell until they are added again.
    void resize(double x, double y, double w, double h);
    /// Adds or moves the rectangle that stands for `object`; null, and nothing, for one without area.
    Ref<ZHitNode> addCheck(double x, double y, double w, double h, const Value& object,
                           const MaybeText& group = {}, bool isClearOnly = false);
    void removeCheck(const Value& object);
    void clear();
    /// The entries that overlap the rectangle. `checkType` 0 leaves out those of `passGroup`, and any other
    /// takes only those.
    const Hits& checkHit(double x, double y, double w, double h, const MaybeText& passGroup = {},
                         int checkType = 0);
    /// Every entry that overlaps another, whatever their groups.
    const Hits& checkAllkHit();

private:
    void beginQuery();
    void addHitNode(const Ref<ZHitNode>& node);
    void addHit(const Ref<ZHitNode>& one, const Ref<ZHitNode>& other);

    Ref<TreeNode> root_;
    std::unordered_map<const Counted*, Ref<ZHitNode>> nodes_;
    Hits hits_;
    uint64_t query_ = 0;
    Ref<Sprite> debugLayer_;
};

}  // namespace quorin
