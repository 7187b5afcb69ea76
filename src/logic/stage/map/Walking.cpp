/*
 * Turns touches on the world map into camera moves, zooms and walks. touchHandle tracks the
 * gesture in touch_: one finger drags the camera, two go to pinch, and a release without a drag
 * goes to touchMoveTo. That searches the grid and, for the hero, replaces the old markers with new
 * ones before moveStart sets the icon going. Marker clips are kept and used again.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "game/tiledmap/TiledMapWorldLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/map/MapIco.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Stage.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "tooles/Log.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"

namespace quorin {
namespace {

constexpr std::string_view kUIMap = "UIMap";
/// A touch that comes this soon after the last one ended is ignored.
constexpr double kTouchDebounceMs = 100;
/// A path search that looked at so few neighbours was boxed in.
constexpr int kStuckBelow = 5;

}  // namespace

void ShowMapLogic::startMap() {
    if (isStarted_) return;
    isStarted_ = true;
    if (const auto screen = Util::stage())
        screen->addEventListener(TouchEvent::TOUCH, bind(&ShowMapLogic::touchHandle));
    // The exchange empties resumedGoal_, so a saved walk is taken up once.
    if (const Value goal = std::exchange(resumedGoal_, nullptr); goal.isRecord())
        touchMoveTo(goal["x"].toNumber(), goal["y"].toNumber());
}

void ShowMapLogic::touchHandle(const Event& event) {
    if (!visible() || !touchable() || Util::realIsPauseing() || !icoSp) return;
    const auto& touchEvent = static_cast<const TouchEvent&>(event);
    // Each event is about one finger, the others standing still: a pinch is a move while two are down.
    std::vector<Ref<Touch>> moved;
    if (touchEvent.touch()->phase == TouchPhase::moved) {
        for (const auto& touch : touchEvent.touches())
            if (touch->phase != TouchPhase::ended) moved.push_back(touch);
    }
    if (moved.size() == 2) pinch(moved);

    // Only the finger that began the gesture drags. After a pinch srcLen stays a number until the
    // next accepted touch, so the finger left over neither drags nor counts as a tap.
    if (moved.size() == 1 && std::isnan(touch_.srcLen) && moved[0]->id == touch_.beginID &&
        !std::isnan(touch_.beginX)) {
        double offX = moved[0]->global.x - touch_.beginX;
        double offY = moved[0]->global.y - touch_.beginY;
        if (!touch_.isMove && std::abs(offX) < minCheck && std::abs(offY) < minCheck) return;
        touch_.isMove = true;
        if (userIco) userIco->cameraFollow = false;
        // Screen distance becomes map units: 100 pixels at scale 2 shift the centre by 50, against
        // the finger's direction, so the map moves along with the finger.
        offX /= zm->scaleX();
        offY /= zm->scaleY();
        cameraTo(touch_.srcCX - offX, touch_.srcCY - offY);
    }

    const double now = static_cast<double>(Clock::now());
    const auto& changed = touchEvent.touch();
    if (changed->phase == TouchPhase::ended) {
        touch_.endTime = now;
        if (std::isnan(touch_.srcLen) && !touch_.isMove && !std::isnan(touch_.beginX)) {
            const Point local = icoSp->globalToLocal(changed->global);
            touchMoveTo(local.x, local.y);
        }
        touch_.beginX = kNaN;
    } else if (changed->phase == TouchPhase::began) {
        // beginX is still NaN from the last release, so the ignored finger can neither drag nor
        // tap later on.
        if (now - touch_.endTime < kTouchDebounceMs) return;
        touch_.beginID = changed->id;
        touch_.srcLen = kNaN;
        touch_.isMove = false;
        touch_.beginX = changed->global.x;
        touch_.beginY = changed->global.y;
        touch_.srcCX = cx;
        touch_.srcCY = cy;
    }
}

void ShowMapLogic::pinch(const std::vector<Ref<Touch>>& moved) {
    const double distance = moved[0]->global.distanceTo(moved[1]->global);
    // The first call only records the starting distance and scale. Later calls scale from that
    // start, so rounding does not add up: fingers going from 200 to 300 pixels apart take 0.8 to
    // 1.2, if minS and maxS allow it.
    if (std::isnan(touch_.srcLen)) {
        touch_.srcLen = distance;
        touch_.srcScale = cameraScale();
        return;
    }
    if (touch_.srcLen <= 0) return;
    setCameraScale(std::max(minS, std::min(maxS, touch_.srcScale * distance / touch_.srcLen)));
}

void ShowMapLogic::touchMoveTo(double x, double y, const Ref<MapIco>& ico, const Function& moveFinFun) {
    if (std::isnan(x) || std::isnan(y) || !tmwl) return;
    const bool isUser = !ico || ico == userIco;
    const auto walker = ico ? ico : userIco;
    if (!walker) return;
    Log::debug(fmt::format("地图坐标 x:{:.2f} y:{:.2f}", x, y), Log::TIP);
    // This may move the hero, so it comes before the search reads the starting position.
    if (isUser) walker->checkStopPosition();
    const Value path = tmwl->search({walker->x(), walker->y()}, {x, y});
    if (isUser) dropPathMarkers();
    if (!path.isList() || path.size() == 0) {
        if (isUser) {
            const int checked = tmwl->checkNum();
            if (checked > 0 && checked < kStuckBelow) {
                Log::debug("很有可能卡住了，强制找另一个位置出来");
                walker->checkNearPosition();
            }
            Log::debug(fmt::format("这里不能再移动了:{}", checked));
        }
        // With no path the walker stops, and moveFinFun is not handed on.
        walker->stopMove();
        return;
    }
    if (isUser) {
        markPath(path);
        // Only a call that names the hero's icon turns following on; one without ico leaves
        // cameraFollow as it is.
        if (ico) walker->cameraFollow = true;
    }
    walker->moveStart(path, moveFinFun);
}

void ShowMapLogic::dropPathMarkers() {
    if (!pathSP) return;
    for (const auto& child : pathSP->children()) {
        if (const auto clip = child.as<ZClip>()) clip->stop();
        child->removeFromParent();
    }
}

// A dot with no parent is free. The caller must add it to a parent before asking again, or it gets
// the same dot twice. The list grows only when every dot is in use.
Ref<ZClip> ShowMapLogic::pathDot() {
    for (auto it = pathPointCatch_.rbegin(); it != pathPointCatch_.rend(); ++it)
        if (!(*it)->parent()) return *it;
    const auto dot = make<ZClip>(std::string(kUIMap), "圆点");
    dot->setBlendMode(BlendMode::ADD);
    dot->setScale(snum);
    pathPointCatch_.push_back(dot);
    return dot;
}

// The path needs at least one point, which touchMoveTo has checked. Of four points the first three
// get dots and the last gets the goal marker, and each point keeps its clip in "zm" for the walk.
void ShowMapLogic::markPath(const Value& path) {
    const int last = path.size() - 1;
    for (int i = 0; i < last; ++i) {
        const Value point = path[i];
        const auto dot = pathDot();
        dot->setX(point["x"].toNumber());
        dot->setY(point["y"].toNumber());
        dot->play();
        pathSP->addChild(dot);
        point.set("zm", Value(dot));
    }
    if (!downZM_) {
        downZM_ = make<ZClip>(std::string(kUIMap), "下落标");
        downZM_->setScale(snum);
    }
    const Value end = path[last];
    downZM_->setX(end["x"].toNumber());
    downZM_->setY(end["y"].toNumber());
    downZM_->gotoPlayLabel("初始化");
    pathSP->addChild(downZM_);
    end.set("zm", Value(downZM_));
}

}  // namespace quorin
