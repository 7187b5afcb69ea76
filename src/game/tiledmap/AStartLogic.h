#pragma once

#include <unordered_map>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class TiledMapWorldLogic;

/// The A* search over the cells of the world map's grid. Steps count cells while the estimate counts pixels,
/// so it runs close to a greedy best-first search and finds a good path, not always the cheapest.
class AStartLogic : public Object {
public:
    static constexpr double kStraightCost = 1;
    static constexpr double kDiagonalCost = 1.4142135623730951;

    void construct(TiledMapWorldLogic* tmwl);

    /// The path from the cell of `from` to that of `to`, as records {x, y} from the start: the searcher's own
    /// records, good until the next search. Null when there is none. A blocked goal gives way once to the
    /// last free cell on the straight line to it, unless `isFindNear` says this is that second search.
    Value search(Point from, Point to, bool isFindNear = false);
    /// The place of step `cnum` of the walk round the eight neighbours, taken from the ring point `pto`.
    static Point ringStep(Point pto, int cnum, double size);
    /// The node record there.
    Value check(Point pto, int cnum);
    /// The last free snapped point on the line from `from` toward `to`, before the first blocked cell.
    std::optional<Point> nearGoal(Point from, Point to) const;
    void dispose() override;

    /// The most cells taken from the open list in one search.
    int maxFindNum = 1500;
    /// The walkable neighbours that the last search examined.
    int checkNum = 0;

private:
    Value nodeAt(Point p);
    void recycle();
    double heuristic(const Value& node) const;
    void visitNeighbours(const Value& current);
    Value pathTo(const Value& goal) const;

    TiledMapWorldLogic* grid_ = nullptr;
    /// x to y to the node record of this search.
    std::unordered_map<int, std::unordered_map<int, Value>> nodes_;
    std::vector<Value> all_;
    Value open_ = Value::list();
    Value closed_ = Value::list();
    Value startNode_;
    Value goalNode_;
    Point goal_;
    bool isFindNear_ = false;
};

}  // namespace quorin
