#pragma once

#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;
class ZWorld;

/// Hits on the scene itself: crates, barrels and doors that the scene clip marks with areas named "挨打".
/// It keeps its own record of repeated hits, shows the hit, and runs the scene object's script.
class ZWorldMCHitCheck : public Object {
public:
    void construct(const Ref<ZWorld>& world);
    void dispose() override;

    /// The rectangle (x, y)-(x2, y2), or the point (x, y) when x2 and y2 are 0, against one scene area. `hi`
    /// is the least time between two hits, 0 for the default.
    void check(double x, double y, double x2, double y2, const Value& box, const Ref<ZGameSprite>& attacker,
               const Value& area, double hi);

    Ref<ZWorld> world;

private:
    /// One for each attacker, area and box.
    struct SceneHit {
        Weak<ZGameSprite> gs;
        Value ao;
        Value h_o;
        /// Wall clock.
        double hitTime = 0;
        int hitNum = 0;
    };

    /// The record of that attacker, area and box, unless it holds the hit off; prunes the stale ones.
    SceneHit* findRecord(const Ref<ZGameSprite>& attacker, const Value& area, const Value& box, double hi,
                         int mostHits, double now, bool& isHeldOff);
    void showHit(const Ref<ZGameSprite>& attacker, const Value& box, const Value& area, Point at) const;

    std::vector<SceneHit> records_;
};

}  // namespace quorin
