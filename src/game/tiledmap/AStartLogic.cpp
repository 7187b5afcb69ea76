/*
 * Finds a path over the world map's grid by taking cells in order of estimated total cost,
 * starting from the start cell. Each reached cell has one record, holding its cost so far, its
 * estimate and a link to the cell it was reached from, and the path is read back along those
 * links. The grid says which cells are walkable and what they cost. Records come from a shared
 * pool and go back when a later search clears the tables or on disposal, so a returned path must
 * be read before then.
 */
#include "game/tiledmap/AStartLogic.h"

#include <cmath>

#include <fmt/format.h>

#include "game/tiledmap/TiledMapWorldLogic.h"
#include "game/tiledmap/TiledObj.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/ZPool.h"

namespace quorin {
namespace {

using C = AStartLogic;

/// Where a node record stands: not listed, in the open list, or in the closed list.
constexpr int kOpen = 1;
// A neighbour met again is tested only for having an `in` at all, so both states are treated alike
// there.
constexpr int kClosed = 2;

const auto kMembers = defineClass<C, Object>("game.tiledmap.AStartLogic")
                          .field("maxFindNum", &C::maxFindNum)
                          .field("checkNum", &C::checkNum)
                          .method("dispose", &C::dispose);

Point pointOf(const Value& node) {
    return {node["x"].toNumber(), node["y"].toNumber()};
}

}  // namespace

// The grid is held by a plain pointer and not owned, so this searcher must be disposed before the
// grid goes away.
void AStartLogic::construct(TiledMapWorldLogic* tmwl) {
    grid_ = tmwl;
}

// Each step starts from the result of the one before, so steps must run from 0 upward without a
// gap. From (0, 0) with size 10 they give (0, -10), (10, -5), (20, 0), (10, 5), (0, 10), (-10, 5),
// (-20, 0) and (-10, -5).
Point AStartLogic::ringStep(Point pto, int cnum, double size) {
    const double half = size * 0.5;
    switch (cnum) {
        case 0: return {pto.x, pto.y - size};
        case 1:
        case 2: return {pto.x + size, pto.y + half};
        case 3:
        case 4: return {pto.x - size, pto.y + half};
        case 5:
        case 6: return {pto.x - size, pto.y - half};
        default: return {pto.x + size, pto.y - half};
    }
}

Value AStartLogic::check(Point pto, int cnum) {
    return nodeAt(ringStep(pto, cnum, grid_->size()));
}

// Gives the same record for a cell throughout a search, which is what lets the main loop recognise
// the goal. `node` refers into the table, so a new record is stored by the assignment itself.
Value AStartLogic::nodeAt(Point p) {
    Value& node = nodes_[toInt(p.x)][toInt(p.y)];
    if (node.isAbsent()) {
        node = ZPool::getObject();
        node.set("x", p.x);
        node.set("y", p.y);
        all_.push_back(node);
    }
    return node;
}

// Records are emptied before they return to the pool: a leftover `in`, `h` or `parent` would be
// taken by the next search for its own.
void AStartLogic::recycle() {
    for (const Value& node : all_) {
        node.peek<Record>()->clear();
        ZPool::putObject(node);
    }
    all_.clear();
    nodes_.clear();
    open_.peek<List>()->clear();
    closed_.peek<List>()->clear();
    startNode_ = nullptr;
    goalNode_ = nullptr;
}

double AStartLogic::heuristic(const Value& node) const {
    return pointOf(node).distanceTo(goal_) * kStraightCost;
}

// Samples the line one cell size apart, ends excluded: over a length of 100 with size 20, at 20,
// 40, 60 and 80. Gives nothing when no sample is blocked, or when the last free one is still the
// start's cell, since that would be no progress.
std::optional<Point> AStartLogic::nearGoal(Point from, Point to) const {
    const double size = grid_->size();
    const Point start = grid_->opintToTiledPoint(from);
    const double length = from.distanceTo(to);
    if (!(size > 0) || length == 0) return std::nullopt;

    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    std::optional<Point> previous;
    for (double along = size; along < length; along += size) {
        const Point p =
            grid_->opintToTiledPoint({from.x + along * std::cos(angle), from.y + along * std::sin(angle)});
        if (grid_->getIsStopMove(p.x, p.y)) {
            if (!previous || (previous->x == start.x && previous->y == start.y)) return std::nullopt;
            return previous;
        }
        previous = p;
    }
    return std::nullopt;
}

Value AStartLogic::search(Point from, Point to, bool isFindNear) {
    Point start = grid_->opintToTiledPoint(from);
    Point goal = grid_->opintToTiledPoint(to);
    if (grid_->getIsStopMove(goal.x, goal.y)) {
        if (isFindNear) return nullptr;
        const auto near = nearGoal(start, goal);
        if (!near) return nullptr;
        goal = *near;
        // The goal has now been replaced once, so running over the limit below gives null and not
        // another replacement.
        isFindNear = true;
    }
    isFindNear_ = isFindNear;
    recycle();
    goal_ = goal;
    goalNode_ = nodeAt(goal);
    startNode_ = nodeAt(start);
    startNode_.set("g", 0);
    startNode_.set("h", heuristic(startNode_));
    startNode_.set("f", startNode_["g"].toNumber() + startNode_["h"].toNumber());

    checkNum = 0;
    int taken = 0;
    Value current = startNode_;
    const auto open = open_.peek<List>();
    // When start and goal share a cell they share a record, so the loop is skipped and the path
    // has one entry.
    while (!current.same(goalNode_)) {
        visitNeighbours(current);
        current.set("in", kClosed);
        closed_.push(current);
        if (open->empty()) {
            Log::debug(fmt::format("no path found:{}", checkNum));
            return nullptr;
        }
        // Sorting on each round also moves queued records whose `f` was lowered by the last visit.
        open->sort([](const Value& a, const Value& b) { return a["f"].toNumber() < b["f"].toNumber(); });
        current = open->shift();
        ++taken;
        // With a limit of 1500, the 1501st cell taken ends this attempt, and the retry begins with
        // empty tables and its own count.
        if (taken > maxFindNum) {
            if (isFindNear_) return nullptr;
            const auto near = nearGoal(start, goal);
            if (!near) return nullptr;
            return search(start, *near, true);
        }
    }
    return pathTo(goalNode_);
}

void AStartLogic::visitNeighbours(const Value& current) {
    const Point here = pointOf(current);
    const double g0 = current["g"].toNumber();
    Point ring = here;
    for (int step = 0; step < 8; ++step) {
        ring = ringStep(ring, step, grid_->size());
        const auto cell = grid_->getTiledObj(ring.x, ring.y);
        if (!cell->walkable) continue;
        ++checkNum;

        // Up, down, left and right meet the cell only at a corner.
        const double cost = ring.x == here.x || ring.y == here.y ? kDiagonalCost : kStraightCost;
        // The cost belongs to the cell stepped into: a step across an edge costs 1, or 0.5 onto a
        // road, and one across a corner about 1.41 or 0.71.
        const double g = g0 + cost * cell->costMultiplier;
        const Value neighbour = nodeAt(ring);
        // The estimate depends only on the cell and the goal, so it is worked out once, and
        // comparing `f` below amounts to comparing `g`.
        const double h = neighbour.opt("h").isNumber() ? neighbour["h"].toNumber() : heuristic(neighbour);
        const double f = g + h;
        // A cheaper route rewrites the record in place without queuing it again, so the open list
        // holds no duplicates.
        if (neighbour.opt("in").isPresent()) {
            if (neighbour["f"].toNumber() > f) {
                neighbour.set("f", f);
                neighbour.set("g", g);
                neighbour.set("parent", current);
            }
            continue;
        }
        neighbour.set("f", f);
        neighbour.set("g", g);
        neighbour.set("h", h);
        neighbour.set("parent", current);
        neighbour.set("in", kOpen);
        open_.push(neighbour);
    }
}

Value AStartLogic::pathTo(const Value& goal) const {
    std::vector<Value> backwards;
    for (Value node = goal; node.isRecord(); node = node.opt("parent")) {
        backwards.push_back(node);
        // The start has no parent; a ring of parents cannot arise, but is cut off all the same.
        if (backwards.size() > all_.size()) break;
    }
    const Value path = Value::list();
    for (auto it = backwards.rbegin(); it != backwards.rend(); ++it) path.push(*it);
    return path;
}

void AStartLogic::dispose() {
    if (isDisposed()) return;
    recycle();
    grid_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
