#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Function.h"

namespace quorin {

class Event;
class TalkBubble;
class Tween;
class ShowMapLogic;
class ZClip;

/// One icon of the world map: the hero, an NPC or monster of the map's rows, or the head of a follower.
/// It pops in, wanders in its area with a sight cone, chases what it sees, follows a leader, walks a path of
/// the grid, shows a speech bubble, and starts a fight when it reaches the hero.
class MapIco : public Sprite, public Animatable {
public:
    /// A plain icon of a library's clip, or with a row a framed head or the row's model.
    void construct(const MaybeText& libName = {}, const MaybeText& mcName = {}, const Value& data = nullptr);
    void dispose() override;
    bool isDispose() const { return isDispose_; }

    void setX(double x) override;
    void setY(double y) override;

    // Showing and the frame (MapIco.cpp).

    void show();
    void hidden();
    /// Shows the backgrounds "敌方", "我方" and "中立" that the row calls for.
    void flushBG();
    /// The display kept at the icon's place, such as the hero's light.
    void setLight(const Ref<DisplayObject>& light);

    // Motion (IcoMotion.cpp).

    void advanceTime(double time) override;
    /// Follows the leader at that distance, on the side away from this icon.
    void follow(const Ref<MapIco>& leader, double distance = 100);
    /// Walks the points {x, y, zm}; the first, the start cell, is passed over.
    void moveStart(const Value& path, const Function& moveFinFun = nullptr);
    void stopMove();
    /// The last point of the path that the icon is walking, or null when it walks none.
    Value walkGoal() const;
    /// Teleports there, or with `isShunyi` false walks there along the grid.
    void moveTo(double x, double y, bool isShunyi = true, const Function& moveFinFun = nullptr);
    /// Steps the hero out of a blocked cell toward the home city.
    void checkStopPosition();
    void checkNearPosition();
    void inWar();

    // Bubbles (IcoBubble.cpp).

    void talkBubble(std::string_view text, double maxW = 400, const MaybeText& name = {}, bool isKeep = false,
                    int side = 0, double autoHiddenTime = kNaN);
    void hiddenBubble();
    void showFace(std::string_view faceName);
    void flushPosition();
    /// Hides the passing bubble of whichever icon has it.
    static void closeParent();

    /// The distance at which a chasing icon starts its fight; set by the first icon of the run.
    static inline double minHitCheck = kNaN;

    Ref<ZClip> zm;
    Value data;
    std::string group;
    /// Map units per rendered frame.
    double speed = 3;
    bool cameraFollow = false;
    bool isShow = false;

private:
    friend class ShowMapLogic;

    void buildFrame(const Value& row);
    void buildModel(const Value& row);
    void placeHead(const Value& row);
    void markSoul(const Value& row);
    void placeInArea();
    void freeToward(const Ref<ShowMapLogic>& map, bool isSearchNear, double step);
    void setHeading(double radians);
    void tintSight(uint32_t color);
    bool stepInArea();
    void stepToGoal();
    void stepOnPath();
    void nextPoint();
    void aimAt(double x, double y, double length);
    bool lookForTarget();
    void listenToUser();
    void checkUser(bool isInit);
    void userMoveHandle(const Event& event);
    void leaderMoveHandle(const Event& event);
    void delayShow();
    void onClock(bool on);
    void dispatchMove();
    void bubbleShown();
    void cameraMoveHandle(const Event& event);

    Value areaRecord() const;
    bool inArea(double x, double y) const;

    bool isDispose_ = false;
    Ref<ZClip> sx_;
    Ref<ZClip> hun_;
    Ref<ZClip> bossLevel_;
    Ref<DisplayObject> light_;
    Ref<Tween> t_;

    // Motion.
    double vx_ = 0;
    double vy_ = 0;
    double moveLen_ = 0;
    double moveR_ = 0;
    Value v_;
    Value to_;
    Function moveFinFun_;
    Value cmt_;
    double numX_ = 0;
    Ref<MapIco> target_;
    Ref<MapIco> targetIco_;
    Ref<MapIco> leader_;
    bool isDelayShow_ = false;
    bool isFirstCheck_ = false;

    // The bubble.
    Ref<TalkBubble> tb_;
    Ref<ZClip> faceZM_;
    std::string bubbleText_;
    bool isKeep_ = false;
    bool isShowing_ = false;
    bool isHidding_ = false;
    Ref<Tween> tbt_;
    int aht_ = 0;
    double parFlashTime_ = -1;

    static inline Weak<MapIco> parentPop_;
};

}  // namespace quorin
