#pragma once

#include <map>
#include <vector>

#include "platform/display/Sprite.h"
#include "runtime/Function.h"

namespace quorin {

class Event;
class MapCamera;
class MapIco;
class Quad;
class TiledMapWorldLogic;
class TouchEvent;
class Tween;
class ZClip;

/// The world map: one large clip that the player scrolls, with the hero and the map's NPCs and monsters as
/// icons on it. A tap walks the hero along the grid, a drag pans; a monster that meets the hero starts a
/// fight, and while the map exists a scene change first plays its exit effect.
class ShowMapLogic : public Sprite {
public:
    static constexpr Key EVENT_CAMERA_MOVE = "EVENT_CAMERA_MOVE";
    /// The zoom above which the map is never pinched.
    static constexpr double kMaxScale = 1.5;

    static Ref<ShowMapLogic> instance;
    static Ref<ShowMapLogic> getInstance();

    void construct();
    void dispose() override;

    // Building and its icons (Building.cpp).

    /// Builds the map on the first call, shows the NPC icons and schedules the first check of the
    /// area-bound ones.
    void showMap();
    /// From now on the map hears every touch of the stage.
    void startMap();
    /// The icon of that name; "#this" and "this" mean the hero.
    Ref<MapIco> getPersonIco(std::string_view name) const;
    /// Brings in the NPCs of the areas near the hero; with a delay, once that much later.
    void checkNPC(double delay = 50);
    void flushMissionTip();
    void flushSoulHead();
    /// A distance-measuring circle at the point under the screen centre.
    Ref<DisplayObject> checkLen();

    // Touches and walking (Walking.cpp).

    /// Walks an icon (the hero when none is given) to a map point along the grid.
    void touchMoveTo(double x, double y, const Ref<MapIco>& ico = nullptr,
                     const Function& moveFinFun = nullptr);

    // Fights, saving and depth (ShowMapLogic.cpp).

    /// Starts a fight at a map point, in that stage or in the one of the terrain there.
    void inWar(double x, double y, const MaybeText& stageID = {});
    /// Plays the map's exit effect and then asks for the same switch again; later requests meanwhile are
    /// dropped.
    void inEffect(const MaybeText& sceneID, const MaybeText& warID);
    /// True for the first three seconds after the map was shown, when no fight may start.
    bool isIniting() const;
    /// True once the exit effect of a switch has begun: the map is on its way out.
    bool isLeaving() const { return inArr_.isPresent(); }
    void savePosition();
    /// Remembers where the hero was walking as an icon met him, so that the next map, which puts him back
    /// where the meeting was, sends him on there.
    void keepGoalOfMeeting();
    /// Sorts the icons by height a little later, or with 0 at once.
    void flushDepth(double num = 100);

    // The camera (MapCamera.cpp).

    void cameraTo(double x, double y, double speed = 1);
    void cameraTweenTo(double x, double y, double time, double s = kNaN, const Function& finFun = nullptr);
    double cameraScale() const;
    /// Takes effect only while `isIn` is set.
    void setCameraScale(double scale);
    /// The map's centre point, as a tween moves it.
    double cameraX() const { return cx; }
    void setCameraX(double x);
    double cameraY() const { return cy; }
    void setCameraY(double y);

    Ref<ZClip> zm;
    Ref<Sprite> pathSP;
    Ref<Sprite> icoSp;
    Ref<TiledMapWorldLogic> tmwl;
    Ref<MapIco> userIco;
    Ref<MapCamera> camera;
    double cx = 0;
    double cy = 0;
    /// What every marker and icon is scaled by so as to keep its design size on screen.
    double snum = 1;
    double minS = 1;
    double maxS = kMaxScale;
    /// The distance at which a touch becomes a drag, in screen pixels.
    double minCheck = 10;
    /// Set by the map HUD as it enters a scene: the position is no longer saved and the zoom may change.
    bool isIn = false;
    bool isInWaring = false;
    double initTime = kNaN;

private:
    friend class MapCamera;

    void buildMap();
    void readTerrains();
    void applyAreaChanges();
    void buildUserIco();
    void placeUser();
    void putUser(double x, double y);
    Value placeFromParent(Value& rec, const Value& prev);
    void showNPC();
    void showFollowers();
    void soulHeadRet(const Value& lib, const Value& row);
    void addFollowerIco(const Value& row);
    void bringAreaNPCs();
    void npcHeadRet(const Value& lib, const Value& row);
    void delayedNpcIco(const Value& row);
    Ref<MapIco> addNpcIco(const Value& row);
    Value areaOf(std::string_view id) const;
    std::string terrainAt(double x, double y) const;

    void touchHandle(const Event& event);
    void pinch(const std::vector<Ref<class Touch>>& moved);
    void dropPathMarkers();
    void markPath(const Value& path);
    Ref<ZClip> pathDot();

    void userMoveHandle(const Event& event);
    void missionHandle(const Event& event);
    void soulHandle(const Event& event);
    void fadeEnd();
    void depthNow();

    // The terrain areas and the small ones, in the reverse of the clip's order.
    std::vector<Value> dx_;
    std::vector<Value> sdx_;
    /// Area id -> the NPC rows that wait for the hero to come near it; null when none is left.
    Value areaNPCCatch_;
    int fnum_ = 0;
    Ref<DisplayObject> plight_;
    Ref<ZClip> tipZM_;
    Ref<ZClip> downZM_;
    std::vector<Ref<ZClip>> pathPointCatch_;
    Ref<DisplayObject> checkLen_;
    Value inArr_;
    Ref<Quad> maskQ_;
    Ref<Tween> maskTween_;
    Ref<Tween> cameraTween_;
    bool isStarted_ = false;
    bool isDisposed_ = false;
    /// The point that the hero was walking to when an icon met him, kept across the fight; and the one
    /// that this map sends him on to once it starts.
    static inline Value goalOfMeeting_;
    Value resumedGoal_;

    struct TouchState {
        int beginID = -1;
        double beginX = kNaN;
        double beginY = kNaN;
        double srcCX = 0;
        double srcCY = 0;
        bool isMove = false;
        double srcLen = kNaN;
        double srcScale = 1;
        double endTime = -1e18;
    } touch_;

    // Game-clock timers, and the wall-clock one of the depth sort.
    int saveTimeout_ = 0;
    int delayCheckNPC_ = 0;
    int delayFlush_ = 0;
};

}  // namespace quorin
