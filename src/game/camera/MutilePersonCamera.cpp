/*
 * Turns a list of followed displays into a camera point and a zoom, and hands both to the world.
 * Adding or removing a target changes the list, announces it and, where the framing needs it, runs
 * flushCamera. With at most one target in the list the camera goes to the main target; with more,
 * frameGroup weighs the spread, the zoom limits and the margins. The tween started by an add
 * writes followSpeed, which the next framing passes on, so a new add or a disposal stops that
 * tween first. Nothing here follows a moving target between calls: flushCamera has to be called
 * again.
 */
#include "game/camera/MutilePersonCamera.h"

#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/ui/ZContralView.h"
#include "game/world/ZWorld.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = MutilePersonCamera;

constexpr double kSize = 10;
constexpr uint32_t kRed = 0xFF0000;
/// The speed from which every add ramps up.
constexpr double kRampStart = 0.01;
/// The main target keeps this many of its half widths from the view's edge.
constexpr double kMainMargin = 5;
/// And this many beyond the movement pad.
constexpr double kPadMargin = 2;

// The default arguments of addDisplayObject repeat those of its declaration in the header, so the
// two have to change together.
const auto kMembers = defineClass<C, Quad>("game.MutilePersonCamera")
                          .constant("EVENT_MOVE", C::EVENT_MOVE)
                          .constant("EVENT_MODIFY_CAMERA_NUM", C::EVENT_MODIFY_CAMERA_NUM)
                          .method("addDisplayObject", &C::addDisplayObject, {{}, 0.2, false, 2})
                          .method("removeDisplayObjec", &C::removeDisplayObjec)
                          .method("removeAllFollowCameraDisplay", &C::removeAllFollowCameraDisplay)
                          .method("flushCamera", &C::flushCamera)
                          .method("getIsMainFollow", &C::getIsMainFollow)
                          .method("getCameraNum", &C::getCameraNum)
                          .property("stopCameraScale", &C::stopCameraScale, &C::setStopCameraScale)
                          .property("isCameraModify", &C::isCameraModify)
                          .property("isFollowCamera", &C::isFollowCamera)
                          .field("followDisplay", &C::followDisplay)
                          .field("followSpeed", &C::followSpeed);

Ref<ZGameSprite> actorOf(const Ref<DisplayObject>& d) {
    return d.as<ZGameSprite>();
}

}  // namespace

void MutilePersonCamera::construct(const Ref<ZWorld>& zw) {
    Quad::construct(kSize, kSize, kRed);
    setPivot(kSize / 2, kSize / 2);
    zw_ = zw;
    // Read once: a later change of the world's width does not reach the zoom. A width of 961 gives
    // 480.
    checkW_ = zw ? std::floor(zw->width() / 2) : 0;
}

void MutilePersonCamera::dispose() {
    // Set first, so that an add or a framing called during the teardown returns at once.
    isDispose = true;
    stopRamp();
    Quad::dispose();
}

void MutilePersonCamera::addDisplayObject(const Ref<DisplayObject>& d, double speed, bool isSetDefault,
                                          double tween) {
    if (isDispose || !d) return;
    stopRamp();
    // Every add starts the camera slowly, so that it catches up instead of jumping.
    if (tween > 0) {
        followSpeed = kRampStart;
        // The callback holds a reference, so the camera is still there for the tween's steps even
        // if its owner lets go.
        const Ref<MutilePersonCamera> self(this);
        ramp_ = Tween::number(kRampStart, speed, tween, [self](double num) { self->followSpeed = num; });
    } else {
        followSpeed = speed;
    }

    if (std::ranges::find(disV, d) == disV.end()) {
        disV.push_back(d);
        dispatchEventWith(EVENT_MODIFY_CAMERA_NUM);
        if (!followDisplay || isSetDefault) followDisplay = d;
        flushCamera();
    } else if (isSetDefault && followDisplay != d) {
        followDisplay = d;
        flushCamera();
    }
}

int MutilePersonCamera::removeDisplayObjec(const Ref<DisplayObject>& d) {
    const auto found = std::ranges::find(disV, d);
    if (found == disV.end()) {
        // A main target can outlast its place in the list: removing the last display leaves
        // followDisplay set, and a second call for the same display clears it here.
        if (d && followDisplay == d) followDisplay = nullptr;
        return getCameraNum();
    }
    disV.erase(found);
    dispatchEventWith(EVENT_MODIFY_CAMERA_NUM);
    const bool wasMain = followDisplay == d;
    // A single target left becomes the main one, whoever was removed. With more left, only the
    // loss of the main target hands the role on, to the earliest added.
    if (disV.size() == 1 || (disV.size() > 1 && wasMain)) {
        followDisplay = disV.front();
        flushCamera();
    }
    return getCameraNum();
}

Value MutilePersonCamera::removeAllFollowCameraDisplay() {
    const Value records = Value::list();
    for (auto d = disV.rbegin(); d != disV.rend(); ++d) {
        if (const auto actor = actorOf(*d)) {
            // The role is read before followDisplay is cleared below; otherwise no record would
            // carry a true isMainFollow.
            records.push(Value::record({{"zg", Value(actor)}, {"isMainFollow", followDisplay == *d}}));
            actor->isCameraFollow = false;
        }
    }
    disV.clear();
    dispatchEventWith(EVENT_MODIFY_CAMERA_NUM);
    followDisplay = nullptr;
    stopRamp();
    return records;
}

bool MutilePersonCamera::getIsMainFollow(const Ref<DisplayObject>& d) const {
    return d && followDisplay == d;
}

bool MutilePersonCamera::isCameraModify() const {
    const auto actor = actorOf(followDisplay);
    return actor && actor->isCameraModify;
}

bool MutilePersonCamera::isFollowCamera() const {
    const auto actor = actorOf(followDisplay);
    return actor && actor->isFollowCamera;
}

double MutilePersonCamera::targetX(const DisplayObject& d) const {
    const auto* actor = dynamic_cast<const ZGameSprite*>(&d);
    return actor ? actor->cameraX() : d.x();
}

double MutilePersonCamera::halfXOf(const DisplayObject& d) const {
    const auto* actor = dynamic_cast<const ZGameSprite*>(&d);
    return actor && !isNaN(actor->halfX) ? actor->halfX : 0;
}

void MutilePersonCamera::flushCamera() {
    if (isDispose || !followDisplay || !zw_) return;
    const auto main = followDisplay;
    const auto actor = actorOf(main);
    const double cameraY = actor ? actor->cameraY() : main->y();

    // An empty list comes here too while a main target is still set. No zoom is worked out on this
    // path.
    if (disV.size() <= 1) {
        x_ = targetX(*main);
        y_ = cameraY;
        zw_->cameraMoveToP(x_, y_, kNaN, followSpeed);
    } else {
        frameGroup(cameraY);
    }
    // Sent last, so that listeners read the new point from x() and y().
    dispatchEventWith(EVENT_MOVE);
}

// The main target always stays in view with a margin; the nearest other comes in where the zoom allows, and
// the zoom follows the group's spread between the scene's and the story's limits.
void MutilePersonCamera::frameGroup(double cameraY) {
    ZWorld& zw = *zw_;
    const auto& main = followDisplay;
    // The names run against their use: minMutileCameraScale caps the zoom from above, and
    // maxMutileCameraScale holds it up from below.
    const double ceiling = isNaN(zw.minMutileCameraScale) ? zw.getSrcCamerScale() : zw.minMutileCameraScale;

    double least = kInfinity;
    double most = -kInfinity;
    Ref<DisplayObject> nearest;
    double nearestDistance = kInfinity;
    for (auto d = disV.rbegin(); d != disV.rend(); ++d) {
        const double x = targetX(**d);
        least = std::min(least, x);
        most = std::max(most, x);
        if (*d == main) continue;
        // Whole pixels and a strict comparison: of two others equally far away, the walk from the
        // back keeps the one added last.
        const double distance = std::floor(std::abs((*d)->x() - main->x()));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = *d;
        }
    }

    const double spread = most - least;
    const double mainX = targetX(*main);
    const double halfX = actorOf(main) ? halfXOf(*main) : 0;
    double cameraX = least + std::floor(spread / 2);

    double zoom;
    if (stopCameraScale_) {
        zoom = zw.cameraScaleNum();
    } else {
        // Half the view width over the spread: 480 with targets at 100 and 700 gives 0.8. Targets
        // on one spot leave no spread to divide by and take the ceiling.
        zoom = spread == 0 ? ceiling : std::abs(checkW_ / spread);
        zoom = std::min(zoom, ceiling);
        // Applied after the ceiling, so this limit wins if the two cross; checkScale then has the
        // last word.
        if (!isNaN(zw.maxMutileCameraScale)) zoom = std::max(zoom, zw.maxMutileCameraScale);
        zoom = zw.checkScale(zoom);
    }

    // Half the view in scene units: a stage 960 wide at zoom 0.8 shows 600 to each side.
    const double halfView = zoom > 0 ? std::floor(Util::stageW / 2) / zoom : 0;
    double viewLeft = std::max(0.0, cameraX - halfView);
    double viewRight = cameraX + halfView;
    // The group does not fit when the view misses either end of it.
    const bool doesNotFit = viewLeft > least - halfX || viewRight < most + halfX;

    // The main target has others on both sides and the view cannot hold them all, so the camera
    // centres on it.
    if (mainX != least && mainX != most && doesNotFit) {
        cameraX = mainX;
        isMiddle_ = true;
    } else if (isMiddle_ && nearest && std::abs(targetX(*nearest) - mainX) < Util::stageW && doesNotFit) {
        // The main target now stands at one end. Coming from a centred framing, the camera takes
        // the point halfway to the nearest other: 500 and 800 give 650. isMiddle_ stays set, so
        // this goes on until the group fits or the nearest is a stage width away.
        cameraX = mainX + std::trunc((targetX(*nearest) - mainX) / 2);
    } else {
        isMiddle_ = false;
        // The main target's push comes last, and so wins.
        const auto push = [&](const DisplayObject& d, double margin, double leftMargin) {
            // Moves the camera just far enough. With a view of 200 to 1000 around 600, a display
            // at 980 with a margin of 50 moves it by 30, to 630.
            const double x = d.x();
            if (x > cameraX && x + margin > viewRight) {
                cameraX += x + margin - viewRight;
            } else if (x < cameraX) {
                const double left = std::max(0.0, x - leftMargin);
                if (viewLeft > left) cameraX -= viewLeft - left;
            }
            // Worked out anew, since the second push has to measure against the view that the
            // first one left.
            viewLeft = std::max(0.0, cameraX - halfView);
            viewRight = cameraX + halfView;
        };
        if (nearest) {
            const double margin = actorOf(nearest) ? halfXOf(*nearest) : std::floor(nearest->width() / 2);
            push(*nearest, margin, margin);
        }
        if (actorOf(main)) {
            const double margin = kMainMargin * halfXOf(*main);
            // The movement pad stands over the bottom left of the view, where the fighter would be hidden;
            // what he draws reaches beyond his body.
            const double padReach = zoom > 0 ? ZContralView::shownReachFromLeft() / zoom : 0;
            // The pad's reach is in screen pixels, hence the division by the zoom: 200 becomes 250
            // in the scene at 0.8.
            push(*main, margin, std::max(margin, padReach + kPadMargin * halfXOf(*main)));
        } else {
            const double margin = std::floor(main->width() / 2);
            push(*main, margin, margin);
        }
    }

    x_ = cameraX;
    y_ = cameraY;
    if (stopCameraScale_) {
        zw.moveTo(cameraX, cameraY);
    } else {
        zw.cameraScale(zoom, cameraX, cameraY, followSpeed, followSpeed);
    }
}

void MutilePersonCamera::stopRamp() {
    Tween::cancel(ramp_);
}

}  // namespace quorin
