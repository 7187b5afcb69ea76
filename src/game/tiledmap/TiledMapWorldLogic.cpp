/*
 * Lays a grid of diamond cells over the map clip, finds ways across it and can draw it for
 * debugging. A point is snapped to a cell centre, and the cell is made from the clip's areas on
 * first use and then kept in a table shared by path finding and the overlay. A path is first tried
 * as a straight walk, and from the last free point of that walk the A* searcher takes over, asking
 * this grid about cells in turn. The table does not follow later changes to the clip until it is
 * emptied.
 */
#include "game/tiledmap/TiledMapWorldLogic.h"

#include <cmath>

#include "game/tiledmap/AStartLogic.h"
#include "game/tiledmap/TiledObj.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/Picture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Lists.h"
#include "tooles/util/Geometry.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = TiledMapWorldLogic;

/// A free spot is looked for along a line for at most this many steps.
constexpr int kMostNearSteps = 1001;
// Colours of the debug diamonds; the last one marks the cell picked by showToDebug.
constexpr uint32_t kBlockedTint = 0xFF0000;
constexpr uint32_t kRoadTint = 0xCC9966;
constexpr uint32_t kFreeTint = 0x00FF00;
constexpr uint32_t kMarkTint = 0x0000FF;

// The defaults of searchNearPosition are given again because a member pointer carries none; keep
// them equal to those in the header.
const auto kMembers = defineClass<C, Sprite>("game.tiledmap.TiledMapWorldLogic")
                          .method("search", &C::search)
                          .method("opintToTiledPoint", &C::opintToTiledPoint)
                          .method("getIsStopMove", &C::getIsStopMove)
                          .method("searchNearPosition", &C::searchNearPosition, {{}, {}, {}, {}, true, 0})
                          .method("init", &C::init)
                          .method("flush", &C::flush)
                          .method("showToDebug", &C::showToDebug)
                          .method("dispose", &C::dispose)
                          .property("checkNum", [](C& self) { return self.checkNum(); })
                          .field("isDebug", &C::isDebug);

Value pointRecord(Point p) {
    return Value::record({{"x", p.x}, {"y", p.y}});
}

/// Rounds to the nearest multiple of `size`; halves go up.
double toMultiple(double value, double size) {
    // With size 10, 25 becomes 30 and -25 becomes -20, so cells keep the same width on both sides
    // of zero.
    return std::floor(value / size + 0.5) * size;
}

/// A coordinate with a fraction is rounded up, one less when negative, and cut down to a multiple of `step`.
double snapFraction(double value, double step) {
    // A whole number passes through even when it is no multiple of `step`; this only clears up
    // fractions. With step 10, both 29.999 and 30.001 become 30, and both -29.999 and -30.001
    // become -30.
    if (value == std::trunc(value) || !(step > 0)) return value;
    double whole = std::ceil(value);
    if (whole < 0) whole -= 1;
    return std::trunc(whole / step) * step;
}

/// One step of a straight walk: a coordinate that stands within a whole step of its target goes onto it, and
/// any other takes a step toward it. So the points lie a step apart up to the last before the target.
struct Axis {
    double at;
    double target;
    double step;
    bool isArrived = false;

    // Each axis arrives on its own. From (0, 0) to (30, 40) with length 20 the steps are 12 and
    // 16, so the points are (12, 16), (30, 32) and (30, 40): x jumps the last 18 because that is
    // within the reach of 20.
    void advance(double reach) {
        if (isArrived) return;
        if (std::abs(target - at) <= reach) return arrive();
        at += step;
        // Passing the target also arrives, so that a step longer than the reach cannot walk on past it.
        const bool isPast = step > 0 ? at >= target : step < 0 ? at <= target : true;
        if (isPast) arrive();
    }
    void arrive() {
        at = target;
        isArrived = true;
    }
};

}  // namespace

// The size has to be positive for the grid to work: with 0, searches give null, points are not
// snapped and the overlay stays empty.
void TiledMapWorldLogic::construct(double size, const Ref<ZClip>& zm) {
    size_ = size;
    hsize_ = size * 0.5;
    zm_ = zm;
    setTouchable(false);
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&C::addedToStage));
}

// Rounds on the two ground axes of the isometric space and then turns the result back into map
// coordinates. With size 20, rounded values of 40 and 20 give the centre (20, 30).
Point TiledMapWorldLogic::opintToTiledPoint(Point p) const {
    if (!(size_ > 0)) return p;
    const Point3D iso = Util::screenToIso(p);
    const double a = toMultiple(iso.x, size_);
    const double b = toMultiple(iso.z, size_);
    Point snapped{a - b, (a + b) / 2};
    formatPoint(snapped);
    return snapped;
}

void TiledMapWorldLogic::formatPoint(Point& p) const {
    p.x = snapFraction(p.x, size_);
    p.y = snapFraction(p.y, hsize_);
}

// Looks up the exact coordinates, cut to integers, without snapping them. It uses find, as
// indexing would leave an empty column behind for each miss.
Ref<TiledObj> TiledMapWorldLogic::getFloorObjByPosition(double x, double y, bool isAutoCreate) {
    const auto column = cells_.find(toInt(x));
    if (column != cells_.end()) {
        if (const auto found = column->second.find(toInt(y)); found != column->second.end())
            return found->second;
    }
    return isAutoCreate ? createFloor(x, y) : nullptr;
}

Ref<TiledObj> TiledMapWorldLogic::createFloor(double x, double y) {
    const auto cell = make<TiledObj>(x, y, size_);
    cells_[toInt(x)][toInt(y)] = cell;

    // The scale is divided out because cells and areas are in the clip's own coordinates. A
    // missing clip or a zero scale gives an extent of 0, which leaves every new cell blocked.
    const double width = zm_ && zm_->scaleX() != 0 ? zm_->width() / zm_->scaleX() : 0;
    const double height = zm_ && zm_->scaleY() != 0 ? zm_->height() / zm_->scaleY() : 0;
    // A centre on or beyond the edge keeps the default of not walkable, so paths cannot leave the
    // map.
    if (0 < x && x < width && 0 < y && y < height) {
        cell->walkable = true;
        // Areas are tried from last to first. Where a road comes after a cliff and both hold the
        // point, the cell is walkable at half cost; place areas are passed over, while an area
        // with any other id still ends the search and leaves a plain free cell.
        for (const Value& area : lastFirst(zm_->getCurrArea())) {
            const std::string id = area.opt("id").str();
            if (id.starts_with(kPlacePrefix)) continue;
            if (!ZHitCheck::checkHitPointObject(area, {x, y})) continue;
            // The last area of the frame that holds the point decides.
            if (id.starts_with(kRoadPrefix)) cell->costMultiplier = kRoadCost;
            if (id.starts_with(kCliffPrefix)) cell->walkable = false;
            break;
        }
    }
    // This comes after the areas because the tint depends on their outcome. Cells made while
    // isDebug is off get no image later, so turning it on calls for init() and then flush().
    if (isDebug) addDebugImage(cell);
    return cell;
}

// Does not give null, since a missing cell is made at the snapped point; callers use the result
// without a check.
Ref<TiledObj> TiledMapWorldLogic::getTiledObj(double x, double y) {
    if (const auto stored = getFloorObjByPosition(x, y, false)) return stored;
    const Point snapped = opintToTiledPoint({x, y});
    return getFloorObjByPosition(snapped.x, snapped.y);
}

bool TiledMapWorldLogic::getIsStopMove(double x, double y) {
    return !getTiledObj(x, y)->walkable;
}

bool TiledMapWorldLogic::isBlocked(Point p) {
    return getIsStopMove(p.x, p.y);
}

// Made on the first path that needs it. It keeps a plain pointer to this grid, which is why
// dispose must end it.
AStartLogic& TiledMapWorldLogic::searcher() {
    if (!searcher_) searcher_ = make<AStartLogic>(this);
    return *searcher_;
}

int TiledMapWorldLogic::checkNum() const {
    return searcher_ ? searcher_->checkNum : 0;
}

// The points leave out the start and lie on the line itself, not on cell centres; only the test
// for a blocked cell snaps them. When both ends share a cell the walk is empty and not arrived,
// which hands the case to A*.
TiledMapWorldLogic::Walk TiledMapWorldLogic::straightWalk(Point from, Point to) {
    Walk walk;
    const Point start = opintToTiledPoint(from);
    const Point goal = opintToTiledPoint(to);
    if (start.x == goal.x && start.y == goal.y) return walk;

    const double angle = std::atan2(goal.y - start.y, goal.x - start.x);
    const double reach = std::floor(size_);
    Axis x{start.x, goal.x, size_ * std::cos(angle)};
    Axis y{start.y, goal.y, size_ * std::sin(angle)};
    while (!(x.isArrived && y.isArrived)) {
        x.advance(reach);
        y.advance(reach);
        const Point at{x.at, y.at};
        if (isBlocked(opintToTiledPoint(at))) return walk;
        walk.points.push(pointRecord(at));
    }
    walk.isArrived = true;
    return walk;
}

Value TiledMapWorldLogic::search(Point from, Point to) {
    if (!(size_ > 0)) return nullptr;
    Walk walk = straightWalk(from, to);
    if (walk.isArrived) return walk.points;

    Point start = from;
    const auto prefix = walk.points.peek<List>();
    // The last free point is taken off because the A* path begins with that point's cell, which
    // would otherwise appear twice in a row.
    if (!prefix->empty()) {
        const Value last = prefix->pop();
        start = {last["x"].toNumber(), last["y"].toNumber()};
    }
    const Value found = searcher().search(start, to);
    // With nothing left in front, the A* result is returned as it is, null included.
    if (prefix->empty()) return found;
    // These are the searcher's own records, not copies, so this part of the list lasts only until
    // a later A* search clears them.
    for (const Value& node : found.items()) prefix->push(node);
    return walk.points;
}

Value TiledMapWorldLogic::searchNearPosition(double x, double y, double ax, double ay, bool isSearchNear,
                                             double csize) {
    if (!(size_ > 0)) return nullptr;
    // The ring is tried only round a cell already stored at exactly these coordinates; without one
    // the answer is null and the line is not walked.
    if (isSearchNear) {
        if (!getFloorObjByPosition(x, y, false)) return nullptr;
        Point ring{x, y};
        for (int step = 0; step < 8; ++step) {
            ring = AStartLogic::ringStep(ring, step, size_);
            const auto cell = getTiledObj(ring.x, ring.y);
            if (cell->walkable) return pointRecord({cell->x, cell->y});
        }
    }

    const double length = csize != 0 ? csize : size_;
    const double angle = std::atan2(ay - y, ax - x);
    const double reach = std::floor(length);
    Axis walkX{x, ax, length * std::cos(angle)};
    Axis walkY{y, ay, length * std::sin(angle)};
    // The first point tested is already one step away from (x, y). Once both axes have arrived,
    // the target's cell is returned whether or not it is free, so null here means that the steps
    // ran out.
    for (int step = 0; step < kMostNearSteps; ++step) {
        walkX.advance(reach);
        walkY.advance(reach);
        const Point snapped = opintToTiledPoint({walkX.at, walkY.at});
        if (!isBlocked(snapped) || (walkX.isArrived && walkY.isArrived)) return pointRecord(snapped);
    }
    return nullptr;
}

void TiledMapWorldLogic::init() {
    forgetCells();
}

// Images are detached before the table is emptied, and each cell's `d` is cleared in case the cell
// is still held elsewhere. The mark is dropped too, since its cell no longer belongs to the grid.
void TiledMapWorldLogic::forgetCells() {
    for (const auto& [x, column] : cells_)
        for (const auto& [y, cell] : column)
            if (const auto image = std::exchange(cell->d, nullptr)) image->removeFromParent(true);
    cells_.clear();
    highlighted_ = nullptr;
}

// The debug overlay.

void TiledMapWorldLogic::addDebugImage(const Ref<TiledObj>& cell) {
    // One white diamond, two sizes wide and one high, is drawn once and shared by all debug
    // images, which differ only in colour.
    if (!debugTexture_) {
        const int w = toInt(size_ * 2);
        const int h = toInt(size_);
        Drawing diamond;
        diamond.lineStyle(1, 0x000000, 0.8);
        diamond.beginFill(0xFFFFFF, 0.5);
        diamond.moveTo({size_, 0});
        diamond.lineTo({size_ * 2, hsize_});
        diamond.lineTo({size_, size_});
        diamond.lineTo({0, hsize_});
        diamond.lineTo({size_, 0});
        diamond.endFill();
        debugTexture_ = Texture::fromPicture(*diamond.toPicture(std::max(1, w), std::max(1, h)));
    }
    cell->d = make<Image>(debugTexture_);
    cell->d->alignPivot();
    cell->d->setPosition(cell->x, cell->y);
    // Blocked is tested first, so the road colour appears only on cells that can be walked.
    cell->d->setColor(!cell->walkable ? kBlockedTint : cell->costMultiplier < 1 ? kRoadTint : kFreeTint);
}

void TiledMapWorldLogic::addedToStage(const Event&) {
    if (isDebug) flush();
}

// Needs the stage, because the visible area is worked out from the screen's corners. Call it again
// after the map has moved, as nothing here follows the movement.
void TiledMapWorldLogic::flush() {
    if (!isDebug || !stage() || !(size_ > 0)) return;
    const Point topLeft = globalToLocal({0, 0});
    const Point bottomRight = globalToLocal({Util::stageW, Util::stageH});
    // Taking the smaller corner and absolute lengths keeps the rectangle valid when the clip is
    // mirrored.
    const Rect view{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                    std::abs(bottomRight.x - topLeft.x), std::abs(bottomRight.y - topLeft.y)};
    // Rows of centres lie half a size apart and are shifted against each other, hence the half
    // step downward. Asking for a cell also creates it, so this fills the table for the whole
    // view.
    for (double y = view.y; y <= view.y + view.height + hsize_; y += hsize_) {
        for (double x = view.x; x <= view.x + view.width + size_; x += size_) {
            const auto cell = getTiledObj(x, y);
            if (cell->d && !cell->d->parent()) addChild(cell->d);
        }
    }
    for (const auto& [x, column] : cells_) {
        for (const auto& [y, cell] : column) {
            if (!cell->d) continue;
            const bool isShown = view.contains({cell->x, cell->y});
            // The image is only detached and stays with its cell, so it can be added again when
            // the view returns.
            if (!isShown) cell->d->removeFromParent();
        }
    }
}

void TiledMapWorldLogic::showToDebug(double x, double y) {
    if (highlighted_ && highlighted_->d) highlighted_->d->setColor(kFreeTint);
    highlighted_ = getTiledObj(x, y);
    if (highlighted_->d) highlighted_->d->setColor(kMarkTint);
}

void TiledMapWorldLogic::dispose() {
    if (isDisposed()) return;
    removeFromParent();
    debugTexture_ = nullptr;
    // The searcher is disposed and not merely released: another holder of it would otherwise keep
    // a pointer to a dead grid.
    if (const auto searcher = std::exchange(searcher_, nullptr)) searcher->dispose();
    forgetCells();
    zm_ = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
