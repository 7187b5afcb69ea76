/*
 * Moves map icons frame by frame and starts the fight when one meets its target. advanceTime picks
 * one of three ways of moving: wandering inside an area with a sight cone, heading for the single
 * goal cmt_, or walking the points of v_ with to_ as the current one. Goals and paths share
 * moveLen_, the distance left, and the step vx_ and vy_, both set by aimAt. After a step the icon
 * sends a move event, which followers and hunting NPCs use to aim again. An icon moves only while
 * it is on the AnimationClock, so starting and stopping go through onClock.
 */
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "game/tiledmap/TiledMapWorldLogic.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/map/MapIco.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/ZGameClip.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
/// The turn of a wandering icon at the edge of its area, each frame: 3 degrees.
constexpr double kEdgeTurn = std::numbers::pi / 60;
// Wandering uses a fifth of the icon's speed; chasing uses all of it.
constexpr double kWanderShare = 0.2;
constexpr int kPlaceTries = 31;
constexpr double kNearOpaque = 400;
// A target is noticed below 200 but given up only beyond 300 (kChaseDrop). The band between keeps
// an icon from switching back and forth at the edge of its sight.
constexpr double kSightRange = 200;
constexpr double kSightHalfAngle = 20 * std::numbers::pi / 180;
constexpr double kCloseRange = 50;
constexpr double kChaseDrop = 300;
constexpr double kChaseHit = 30;
constexpr double kDelayShowMs = 3000;
constexpr double kFollowCamera = 0.1;
constexpr double kNearStep = 300;
constexpr uint32_t kSightGreen = 0x00FF00;
constexpr uint32_t kSightRed = 0xFF0000;
constexpr std::string_view kHomeArea = "场景_无明之城";

/// An angle brought into [-π, π].
double wrapAngle(double radians) {
    // 350 degrees become -10: 350 + 180 = 530, the remainder by 360 is 170, and 170 - 180 = -10.
    // fmod keeps the sign of its input, so a negative remainder gets one full turn added.
    double wrapped = std::fmod(radians + std::numbers::pi, kTwoPi);
    if (wrapped < 0) wrapped += kTwoPi;
    return wrapped - std::numbers::pi;
}

double distance(const DisplayObject& a, const DisplayObject& b) {
    return Point{a.x(), a.y()}.distanceTo({b.x(), b.y()});
}

}  // namespace

void MapIco::advanceTime(double) {
    if (Util::realIsPauseing()) return;
    try {
        // An area takes precedence over a goal, and a goal over a path.
        if (data.opt("area").isPresent()) {
            if (!stepInArea()) return;
        } else if (cmt_.isPresent()) {
            stepToGoal();
        } else {
            stepOnPath();
        }
        // The step may have led to a fight or a finish callback that disposed of the icon; nothing
        // below may run on it then.
        if (isDispose_) return;
        const auto map = ShowMapLogic::instance;
        // The camera moves before flushPosition, so that the bubble is placed against the map as
        // it now stands.
        if (cameraFollow && map) map->cameraTo(x(), y(), kFollowCamera);
        dispatchMove();
        flushPosition();
        if (map) map->flushDepth();
    } catch (const std::exception& error) {
        Log::debug(fmt::format("MapIco:{}", error.what()), Log::ERROR);
    }
}

void MapIco::dispatchMove() {
    // Listeners run inside a quiet guard, so an error in one of them does not end this icon's
    // frame.
    guardQuietly([&] { dispatchEventWith(ZGameClip::EVENT_SPRITE_MOVE_LISTENER); });
}

void MapIco::onClock(bool on) {
    if (on)
        AnimationClock::add(this);
    else
        AnimationClock::remove(this);
}

// Wandering in an area, with a sight cone.

Value MapIco::areaRecord() const {
    const auto map = ShowMapLogic::instance;
    if (!map || !map->zm) return nullptr;
    return map->zm->getCurrAreaById(data.opt("area"));
}

bool MapIco::inArea(double px, double py) const {
    const Value area = areaRecord();
    return area.isPresent() && ZHitCheck::checkHitPointObject(area, {px, py});
}

void MapIco::placeInArea() {
    const Value area = areaRecord();
    if (area.isAbsent()) {
        Log::debug("没有找到合适的位置");
        return;
    }
    // Points are drawn from the area's bounding box and kept only if the hit test accepts them.
    // After 31 misses the icon stays off the clock and keeps its old position.
    for (int i = 0; i < kPlaceTries; ++i) {
        const double px = area["x"].toNumber() + area["w"].toNumber() * Random::next();
        const double py = area["y"].toNumber() + area["h"].toNumber() * Random::next();
        if (!ZHitCheck::checkHitPointObject(area, {px, py})) continue;
        setX(px);
        setY(py);
        if (sx_ && sx_->visible()) setHeading(Random::next() * kTwoPi);
        onClock(true);
        return;
    }
    Log::debug("没有找到合适的位置");
}

void MapIco::setHeading(double radians) {
    moveR_ = radians;
    // Radians, with 0 along the x axis: at speed 10 and heading 0 the step is (2, 0) per frame.
    vx_ = std::cos(radians) * speed * kWanderShare;
    vy_ = std::sin(radians) * speed * kWanderShare;
    if (sx_) sx_->setRotation(radians);
}

void MapIco::tintSight(uint32_t color) {
    if (sx_) sx_->setColor(color);
}

bool MapIco::stepInArea() {
    const auto map = ShowMapLogic::instance;
    if (!map || !map->userIco) return false;
    double d = std::trunc(distance(*this, *map->userIco));
    // Fully opaque below 400 from the hero, then fading over another 400: at 600 the alpha is 0.5,
    // and from 800 on it is 0.
    const double fade = d < kNearOpaque ? 1 : std::max(0.0, 1 - (d - kNearOpaque) / kNearOpaque);
    if (isShow) setAlpha(fade);
    setVisible(fade > 0);
    // An icon that has faded out neither moves nor looks for targets, and false makes advanceTime
    // skip the event and the bubble as well.
    if (fade <= 0) return false;

    double nextX = x() + vx_;
    double nextY = y() + vy_;
    if (target_ && sx_) {
        // The direction is taken anew each frame, because the target moves too. d still holds the
        // distance to the hero and is measured again only for another target.
        const double angle = std::atan2(target_->y() - y(), target_->x() - x());
        moveR_ = angle;
        sx_->setRotation(angle);
        vx_ = std::cos(angle) * speed;
        vy_ = std::sin(angle) * speed;
        nextX = x() + vx_;
        nextY = y() + vy_;
        if (target_ != map->userIco) d = std::trunc(distance(*this, *target_));
        if (d > kChaseDrop) {
            target_ = nullptr;
            tintSight(kSightGreen);
        } else if (d < kChaseHit) {
            inWar();
            // False once the fight has disposed of the icon, which stops advanceTime from working
            // on it further.
            return !isDispose_;
        }
    }
    // No step leaves the area. A wandering icon at the edge stands and turns 3 degrees per frame
    // until its next step falls inside; a chasing one waits at the edge and keeps its target.
    if (inArea(nextX, nextY)) {
        setX(nextX);
        setY(nextY);
    } else if (!target_) {
        setHeading(moveR_ + kEdgeTurn);
    }
    if (!target_) lookForTarget();
    return true;
}

bool MapIco::lookForTarget() {
    const auto map = ShowMapLogic::instance;
    if (!map || !map->icoSp || !sx_) return false;
    // The first match from the top of the layer is taken, which need not be the nearest. Icons of
    // the same group are passed over.
    for (const auto& child : map->icoSp->childrenFromTop()) {
        const auto other = child.as<MapIco>();
        if (!other || other == this || !other->visible() || other->group == group) continue;
        const double d = distance(*this, *other);
        if (d >= kSightRange) continue;
        const double angle = std::atan2(other->y() - y(), other->x() - x());
        // The signed difference to the sight direction, so that what lies behind is not seen.
        const bool inSight = std::abs(wrapAngle(angle - sx_->rotation())) < kSightHalfAngle;
        // Inside 50 the direction does not matter. A target 120 away and 30 degrees off the line
        // of sight goes unnoticed, while one 40 away is noticed even from behind.
        if (!inSight && d >= kCloseRange) continue;
        target_ = other;
        moveR_ = angle;
        vx_ = std::cos(angle) * speed;
        vy_ = std::sin(angle) * speed;
        tintSight(kSightRed);
        sx_->setRotation(angle);
        return true;
    }
    return false;
}

// Chasing and following a goal.

void MapIco::aimAt(double goalX, double goalY, double length) {
    const double angle = std::atan2(goalY - y(), goalX - x());
    // For a goal 30 to the right and 40 down at speed 5, the length is 50 and the step (3, 4), so
    // it is used up after ten frames.
    moveLen_ = length;
    vx_ = std::cos(angle) * speed;
    vy_ = std::sin(angle) * speed;
}

void MapIco::userMoveHandle(const Event&) {
    checkUser(false);
}

void MapIco::checkUser(bool isInit) {
    if (isDelayShow_) return;
    const auto map = ShowMapLogic::instance;
    if (!map || !map->userIco) return;
    const auto& user = map->userIco;
    const double d = std::trunc(distance(*this, *user));
    // Written as a negation so that a round reading as NaN counts as out of range. An icon that
    // already holds targetIco_ skips the range test.
    if (!(d < data.opt("round").toNumber()) && !targetIco_) return;
    const std::string ai = data.opt("ai").str();
    // With this setting the hero is remembered, and the icon goes on following him at any
    // distance.
    if (ai == "死追") targetIco_ = user;
    const bool hasStory = data.opt("storyId").isPresent();
    if (ai.empty() && !hasStory) {
        // An NPC with neither behaviour nor story fights on contact. If the hero is already in
        // range at the start, it appears three seconds later instead, and isDelayShow_ blocks
        // further checks until then.
        if (isInit) {
            isDelayShow_ = true;
            ZSetTimeout::setTimeout(bind(&MapIco::delayShow), kDelayShowMs);
        } else {
            inWar();
        }
        return;
    }
    // The story starts on the first contact only, though this method runs again with each move of
    // the hero.
    if (!isFirstCheck_ && hasStory) {
        isFirstCheck_ = true;
        ShowTalkLogic::getInstance()->gotoStoryID(data["storyId"].str());
    }
    // A copy of the hero's position at this moment; the next move event replaces it, which is how
    // the chase keeps up.
    cmt_ = Value::record({{"x", user->x()}, {"y", user->y()}});
    aimAt(user->x(), user->y(), d);
    show();
    onClock(true);
}

void MapIco::delayShow() {
    if (isDispose_) return;
    isDelayShow_ = false;
    show();
    if (zm) zm->play();
}

void MapIco::follow(const Ref<MapIco>& leader, double gap) {
    // The old leader's listener goes first, since otherwise moves of both leaders would set the
    // goal.
    if (leader_)
        leader_->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&MapIco::leaderMoveHandle));
    numX_ = gap;
    leader_ = leader;
    if (leader_)
        leader_->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&MapIco::leaderMoveHandle));
}

void MapIco::leaderMoveHandle(const Event&) {
    if (!leader_ || isDispose_) return;
    const double goalX = leader_->x() > x() ? leader_->x() + numX_ : leader_->x() - numX_;
    const double goalY = leader_->y();
    cmt_ = Value::record({{"x", goalX}, {"y", goalY}});
    aimAt(goalX, goalY, Point{x(), y()}.distanceTo({goalX, goalY}));
    onClock(true);
}

void MapIco::stepToGoal() {
    moveLen_ -= speed;
    const bool isFollower = data.opt("follower").truthy();
    if (!isFollower && moveLen_ <= minHitCheck) {
        inWar();
        // inWar takes the icon off the clock when the meeting really starts. If it declined, for
        // example because a fight is under way, the icon is still on the clock and walks on.
        if (isDispose_ || !AnimationClock::contains(this)) return;
    }
    if (moveLen_ <= 0) {
        // The last step is replaced by the exact goal, so the icon cannot run past it: with 20 to
        // go at speed 8, the rest is 12, 4, then -4, and the third frame lands on the goal.
        setX(cmt_["x"].toNumber());
        setY(cmt_["y"].toNumber());
        cmt_ = nullptr;
        onClock(false);
        return;
    }
    setX(x() + vx_);
    setY(y() + vy_);
}

// Walking a path.

void MapIco::moveStart(const Value& path, const Function& moveFinFun) {
    to_ = nullptr;
    cmt_ = nullptr;
    v_ = Value::list();
    for (const Value& point : path.items()) {
        // Points are copied into a list of the icon's own, because nextPoint removes them as it
        // goes and the caller's path should stay whole.
        v_.push(Value::record({{"x", point["x"]}, {"y", point["y"]}, {"zm", point.opt("zm")}}));
    }
    moveFinFun_ = moveFinFun;
    // Put on the clock before the points are taken, as nextPoint takes the icon off again when the
    // path has run out.
    onClock(true);
    // Called twice so that the walk heads for the second point at once and the first is skipped. A
    // path of one point therefore ends here and runs its finish callback immediately.
    nextPoint();
    nextPoint();
}

void MapIco::nextPoint() {
    if (to_.isRecord()) {
        if (const auto marker = to_.opt("zm").as<DisplayObject>()) marker->removeFromParent();
    }
    if (!v_.isList() || v_.size() == 0) {
        to_ = nullptr;
        onClock(false);
        const Function finish = moveFinFun_;
        // Cleared before the call, so the callback runs once, and a new walk started from inside
        // it keeps its own callback.
        moveFinFun_ = nullptr;
        if (finish) guardQuietly([&] { finish(); });
        return;
    }
    to_ = v_.as<List>()->removeAt(0);
    const double goalX = to_["x"].toNumber();
    const double goalY = to_["y"].toNumber();
    aimAt(goalX, goalY, Point{x(), y()}.distanceTo({goalX, goalY}));
}

void MapIco::stepOnPath() {
    if (!to_.isRecord()) {
        onClock(false);
        return;
    }
    moveLen_ -= speed;
    if (moveLen_ <= 0) {
        setX(to_["x"].toNumber());
        setY(to_["y"].toNumber());
        // The icon rests on the exact point for this frame, and the next leg starts with the
        // following one.
        nextPoint();
        return;
    }
    setX(x() + vx_);
    setY(y() + vy_);
}

void MapIco::stopMove() {
    // Ends the walk without running the finish callback.
    to_ = nullptr;
    v_ = nullptr;
    onClock(false);
}

Value MapIco::walkGoal() const {
    // The last point still to come is the end of the walk; once the list is empty, the point being
    // approached is.
    if (v_.isList() && v_.size() > 0) return v_[v_.size() - 1];
    return to_.isRecord() ? to_ : Value(nullptr);
}

void MapIco::moveTo(double goalX, double goalY, bool isShunyi, const Function& moveFinFun) {
    if (std::isnan(goalX) || std::isnan(goalY)) return;
    stopMove();
    const auto map = ShowMapLogic::instance;
    // Without isShunyi the map's touchMoveTo takes over the move and the callback; with it the
    // icon is set down at the goal directly. Either way, the walk under way has been stopped
    // first.
    if (!isShunyi) {
        if (map) map->touchMoveTo(goalX, goalY, this, moveFinFun);
        return;
    }
    setX(goalX);
    setY(goalY);
    if (cameraFollow && map) map->cameraTo(goalX, goalY, kFollowCamera);
    dispatchMove();
    flushPosition();
}

// A hero who stands where no one may.

namespace {

/// The middle of the home city's entrance, toward which a stuck hero is freed; absent without one.
std::optional<Point> homeCentre(const Ref<ShowMapLogic>& map) {
    const Value home = map->zm->getCurrAreaById(Value(std::string(kHomeArea)));
    if (home.isAbsent()) return std::nullopt;
    return Point{home["x"].toNumber() + std::floor(home["w"].toNumber() / 2),
                 home["y"].toNumber() + std::floor(home["h"].toNumber() / 2)};
}

}  // namespace

void MapIco::checkStopPosition() {
    const auto map = ShowMapLogic::instance;
    if (!map || this != map->userIco.get() || !map->tmwl || !map->zm) return;
    guard("checkStopPositionErr:", [&] {
        // Acts only when the hero stands on a blocked spot; checkNearPosition below searches
        // without asking this.
        if (!map->tmwl->getIsStopMove(x(), y())) return;
        freeToward(map, true, 0);
    });
}

void MapIco::checkNearPosition() {
    const auto map = ShowMapLogic::instance;
    if (!map || !map->tmwl || !map->zm) return;
    guard("checkNearPositionErr:", [&] { freeToward(map, false, kNearStep); });
}

void MapIco::freeToward(const Ref<ShowMapLogic>& map, bool isSearchNear, double step) {
    const auto home = homeCentre(map);
    if (!home) return;
    const Value free = map->tmwl->searchNearPosition(x(), y(), home->x, home->y, isSearchNear, step);
    // Without a record from the search the icon stays where it is, and so does the camera.
    if (!free.isRecord()) return;
    setX(free["x"].toNumber());
    setY(free["y"].toNumber());
    map->cameraTo(x(), y());
}

// Meeting the hero.

void MapIco::inWar() {
    const auto map = ShowMapLogic::instance;
    // A hero on his way out, as the home button or a place's entry took him, is met by nobody: the meeting
    // would record its story and pack for a fight that the switch under way never starts.
    if (!map || map->isIniting() || map->isInWaring || map->isLeaving()) return;
    // Also the signal to stepToGoal that the meeting was accepted, so it may come only after the
    // refusals above.
    onClock(false);
    const auto store = SaveLogic::getInstance();
    const Value record = Value::record();
    if (const Value story = data.opt("fightStoryId"); story.isPresent()) {
        store->saveObject("fightStoryId", story);
        record.set("fightStoryId", story);
    }
    if (const Value group = data.opt("mosterGroup"); group.isPresent()) {
        // The store gets the NPC's whole data, while the record passed to saveSDK holds only the
        // group.
        store->saveObject("fightMosterGroup", data);
        record.set("mosterGroup", group);
    }
    Util::saveSDK("大地图战斗", record);
    Value fought = store->getObject("mapDie");
    if (!fought.isRecord()) fought = Value::record();
    // Marks this NPC as met; ShowMapLogic::npcHeadRet reads the mark and holds its icon back for
    // ten seconds.
    if (data.isRecord()) fought.put(data["id"], 1);
    store->saveObject("mapDie", fought);
    // The place of the meeting is that of the chased target, or the icon's own if it has none.
    const double atX = target_ ? target_->x() : x();
    const double atY = target_ ? target_->y() : y();
    map->keepGoalOfMeeting();
    map->inWar(atX, atY, data.opt("mapId").maybeText());
}

}  // namespace quorin
