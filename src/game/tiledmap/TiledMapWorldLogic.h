#pragma once

#include <unordered_map>

#include "platform/display/Sprite.h"
#include "runtime/Value.h"

namespace quorin {

class AStartLogic;
class Texture;
class TiledObj;
class ZClip;

/// The grid of isometric diamond cells laid over the world-map clip, in the clip's coordinates, on which the
/// hero icon finds its way round cliffs and along roads. A cell is 2 × `size` wide and `size` high; cells are
/// made from the clip's areas the first time they are needed and kept.
class TiledMapWorldLogic : public Sprite {
public:
    /// An area whose id begins so never blocks or speeds a cell: it names a place.
    static constexpr std::string_view kPlacePrefix = "场景";
    static constexpr std::string_view kRoadPrefix = "路";
    static constexpr std::string_view kCliffPrefix = "峭壁";
    static constexpr double kRoadCost = 0.5;

    void construct(double size, const Ref<ZClip>& zm);
    void dispose() override;

    /// Records {x, y} from the start to the goal, or null: a straight walk first, A* for the rest.
    Value search(Point from, Point to);
    /// The centre of the cell that holds `p`.
    Point opintToTiledPoint(Point p) const;
    /// Snaps the fractional coordinates of a point in place.
    void formatPoint(Point& p) const;
    Ref<TiledObj> getFloorObjByPosition(double x, double y, bool isAutoCreate = true);
    Ref<TiledObj> createFloor(double x, double y);
    /// The cell stored at exactly (x, y), else that of the snapped point.
    Ref<TiledObj> getTiledObj(double x, double y);
    bool getIsStopMove(double x, double y);
    /// A free cell near (x, y): round it first with `isSearchNear`, then along the line toward (ax, ay) in
    /// steps of `csize` (`size` when 0). A point {x, y}, or null.
    Value searchNearPosition(double x, double y, double ax, double ay, bool isSearchNear = true,
                             double csize = 0);
    /// The neighbours that the last A* run examined; 0 before any.
    int checkNum() const;
    /// Forgets every cell, so that they are made anew from the clip's areas.
    void init();

    /// Debug: shows the cells that cover the screen, and marks one.
    void flush();
    void showToDebug(double x, double y);

    double size() const { return size_; }
    double hsize() const { return hsize_; }

    bool isDebug = false;

private:
    /// The walk along a straight line, stopping at a blocked cell.
    struct Walk {
        Value points = Value::list();
        bool isArrived = false;
    };

    Walk straightWalk(Point from, Point to);
    bool isBlocked(Point p);
    AStartLogic& searcher();
    void addDebugImage(const Ref<TiledObj>& cell);
    void forgetCells();
    void addedToStage(const Event& event);

    double size_ = 0;
    double hsize_ = 0;
    Ref<ZClip> zm_;
    std::unordered_map<int, std::unordered_map<int, Ref<TiledObj>>> cells_;
    Ref<AStartLogic> searcher_;
    Ref<Texture> debugTexture_;
    Ref<TiledObj> highlighted_;
};

}  // namespace quorin
