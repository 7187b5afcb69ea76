#include <algorithm>
#include <memory>

#include "game/actor/ZGameSprite.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldContent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

// What changes the camera unasked: boxes that zoom while the follow point stands in them, sections that call
// back when the camera reaches them, and actors thrown so high that the camera zooms out to keep them.

namespace quorin {
namespace {

using C = ZWorld;

constexpr std::string_view kAutoZoomWord = "自动缩放";
/// The easing of box zooms when none is given, and of the slow way back in.
constexpr double kSlowEasing = 0.01;
constexpr double kFastEasing = 0.2;
constexpr double kImmediate = 1;
/// A zoom that only zooms, without moving the camera.
constexpr double kInPlace = -1;

const auto kMembers =
    defineClass<C, Sprite>(C::kQualifiedName)
        .method("addAutoCameraScale", &C::addAutoCameraScale)
        .method("removeAutoCameraScale", &C::removeAutoCameraScale)
        .method("addAllAutoCameraScale", &C::addAllAutoCameraScale)
        .method("removeAllAutoCameraScale", &C::removeAllAutoCameraScale)
        .property("stopAutoCameraScale", &C::stopAutoCameraScale, &C::setStopAutoCameraScale)
        .method("moveCameraHandle", &C::moveCameraHandle, {nullptr, 0.01})
        .method("addAutoCameraListener", &C::addAutoCameraListener)
        .method("removeAutoCameraListener", &C::removeAutoCameraListener)
        .method("addCheckCamera", &C::addCheckCamera)
        .method("removeCheckCamera", &C::removeCheckCamera)
        .method("checkCameraScale", &C::checkCameraScale)
        .method("setMinCamerHeight", &C::setMinCamerHeight, {{}, 0.05, 0.2})
        .field("noAutoCameraScaleMove", &C::noAutoCameraScaleMove);

}  // namespace

struct ZWorld::AutoCamera : WorldFacet {
    using WorldFacet::WorldFacet;

    /// An auto-zoom box, in world units, and the zoom at which its height fills the view.
    struct Box {
        std::string camerLabel;
        double x;
        double w;
        double x2;
        double scale;
    };
    struct Listener {
        Function fun;
        Value cs;
    };
    struct Section {
        std::string cameraLabel;
        double x;
        double w;
        double x2;
        /// The camera must pass the box going right (true) or going left.
        bool isLeft = false;
        std::vector<Listener> retFunArr;
        /// What the listeners are handed.
        Value record;
    };

    Section* findSection(std::string_view label) const;
    void removeSection(std::string_view label);
    bool isFollowZoomHeld() const;

    std::vector<Box> autoCameraV;
    /// Whether a box was ever added; without one the box zoom does nothing.
    bool hasBoxes = false;
    std::vector<std::shared_ptr<Section>> autoCameraArr;
    /// Once made, the section list stays for the world's life, even when empty again.
    bool hasSections = false;
    std::vector<Ref<ZGameSprite>> checkCameraV;

    // Kept between camera moves so that their processing allocates nothing.
    std::vector<std::shared_ptr<Section>> due;
    std::vector<Listener> calling;
};

// Boxes.

void ZWorld::addAutoCameraScale(std::string_view camerLabel) {
    const Value box = getCameraObj(camerLabel);
    if (box.isAbsent()) return;
    auto& boxes = autoCamera_->autoCameraV;
    if (std::ranges::any_of(boxes, [&](const auto& known) { return known.camerLabel == camerLabel; })) return;

    const double x = box.opt("x").numberOr(0) * bgScale();
    const double w = box.opt("w").numberOr(0) * bgScale();
    const double h = box.opt("h").numberOr(0);
    const double scale = h > 0 ? mcObj.opt("screenH").numberOr(0) / h : srcCamera;
    boxes.push_back({std::string(camerLabel), x, w, x + w, scale});
    autoCamera_->hasBoxes = true;
}

void ZWorld::removeAutoCameraScale(std::string_view camerLabel) {
    std::erase_if(autoCamera_->autoCameraV, [&](const auto& box) { return box.camerLabel == camerLabel; });
}

void ZWorld::addAllAutoCameraScale() {
    for (const auto& [label, box] : mcObj.opt("cameraObj").entries())
        if (text::contains(label.view(), kAutoZoomWord)) addAutoCameraScale(label.view());
}

void ZWorld::removeAllAutoCameraScale() {
    for (const auto& [label, box] : mcObj.opt("cameraObj").entries())
        if (text::contains(label.view(), kAutoZoomWord)) removeAutoCameraScale(label.view());
}

void ZWorld::setStopAutoCameraScale(bool isStopped) {
    if (isStopped == stopAutoCameraScale_) return;
    stopAutoCameraScale_ = isStopped;
    if (isStopped && followDisplay) followDisplay->setStopCameraScale(false);
}

// The follow point's box decides the base scale; outside all of them it is the scene's default.
void ZWorld::moveCameraHandle(const Value&, double time) {
    const auto& facet = *autoCamera_.operator->();
    if (stopAutoCameraScale_ || !facet.hasBoxes || !followDisplay || currCameraLabel_.isPresent()) return;
    if (Util::checkIsHold()) return;

    double easing = isNaN(time) || time == 0 ? kSlowEasing : time;
    if (noAutoCameraScaleMove) easing = kImmediate;
    const double pointX = followDisplay->x();
    for (auto box = facet.autoCameraV.rbegin(); box != facet.autoCameraV.rend(); ++box) {
        if (!(box->x < pointX && pointX < box->x2)) continue;
        if (box->scale != srcCameraScale) {
            // The base scale changes first: the zoom reframes the follow camera, which comes back here.
            srcCameraScale = box->scale;
            cameraScale2(box->scale, easing, easing, kNaN, false);
        }
        return;
    }
    if (srcCameraScale != srcCamera) {
        srcCameraScale = srcCamera;
        cameraScale2(srcCamera, easing, easing, kNaN, false);
    }
}

// Sections.

ZWorld::AutoCamera::Section* ZWorld::AutoCamera::findSection(std::string_view label) const {
    const auto found = std::ranges::find(
        autoCameraArr, label, [](const auto& section) { return std::string_view(section->cameraLabel); });
    return found == autoCameraArr.end() ? nullptr : found->get();
}

void ZWorld::AutoCamera::removeSection(std::string_view label) {
    std::erase_if(autoCameraArr, [&](const auto& section) { return section->cameraLabel == label; });
}

void ZWorld::addAutoCameraListener(std::string_view cameraLabel, const Function& autoCameraRet,
                                   const Value& cs) {
    const Value box = getCameraObj(cameraLabel);
    if (box.isAbsent() || !autoCameraRet) return;
    auto& facet = *autoCamera_.operator->();
    facet.hasSections = true;

    AutoCamera::Section* section = facet.findSection(cameraLabel);
    if (section) {
        const auto known = std::ranges::find(section->retFunArr, autoCameraRet, &AutoCamera::Listener::fun);
        if (known != section->retFunArr.end()) {
            known->cs = cs;
            return;
        }
        section->retFunArr.push_back({autoCameraRet, cs});
    } else {
        const double x = box.opt("x").numberOr(0) * bgScale() + positionBgX;
        const double w = box.opt("w").numberOr(0) * bgScale();
        auto made = std::make_shared<AutoCamera::Section>();
        made->cameraLabel = cameraLabel;
        made->x = x;
        made->w = w;
        made->x2 = x + w;
        made->retFunArr.push_back({autoCameraRet, cs});
        made->record = Value::record({{"cameraLabel", cameraLabel}, {"x", x}, {"w", w}, {"x2", x + w}});
        section = made.get();
        facet.autoCameraArr.push_back(std::move(made));
    }
    section->isLeft = section->x > -(zwc ? zwc->x() : 0);
    section->record.set("isLeft", section->isLeft);
}

// With a function only that listener goes, so that one caller cannot take away another's (a monster wave's)
// listener on the same box; the record goes once it is empty.
void ZWorld::removeAutoCameraListener(std::string_view cameraLabel, const Function& autoCameraRet) {
    auto& facet = *autoCamera_.operator->();
    AutoCamera::Section* section = facet.findSection(cameraLabel);
    if (!section) return;
    if (autoCameraRet) {
        std::erase_if(section->retFunArr,
                      [&](const auto& listener) { return listener.fun == autoCameraRet; });
        if (!section->retFunArr.empty()) return;
    }
    facet.removeSection(cameraLabel);
}

void ZWorld::checkCameraSections() {
    auto& facet = *autoCamera_.operator->();
    if (!facet.hasSections) return;

    const double left = getCameraLeft();
    const double right = getCameraRight();
    bool isBoxZoom = false;
    facet.due.clear();
    for (auto section = facet.autoCameraArr.rbegin(); section != facet.autoCameraArr.rend(); ++section) {
        const auto& box = **section;
        if ((box.x < left && box.isLeft) || (box.x2 > right && !box.isLeft)) facet.due.push_back(*section);
        if (currCameraLabel_.isAbsent() && followDisplay && followDisplay->followDisplay) {
            const double x = followDisplay->followDisplay->x();
            if (box.x < x && x < box.x + box.w) {
                cameraScale2(std::min(1.0, box.w / Util::stageW));
                isBoxZoom = true;
            }
        }
    }

    // The records in the order of registration, the listeners of each the last registered first.
    for (auto section = facet.due.rbegin(); section != facet.due.rend(); ++section) {
        facet.calling.assign((*section)->retFunArr.rbegin(), (*section)->retFunArr.rend());
        for (const auto& listener : facet.calling)
            guardQuietly([&] { listener.fun((*section)->record, listener.cs); });
    }
    facet.calling.clear();
    facet.due.clear();

    if (!isBoxZoom && currCameraLabel_.isAbsent()) backCamerScale();
}

// Actors thrown high.

bool ZWorld::AutoCamera::isFollowZoomHeld() const {
    const auto& camera = world.followDisplay;
    return camera && (camera->isCameraModify() || camera->stopCameraScale());
}

void ZWorld::addCheckCamera(const Ref<ZGameSprite>& d) {
    auto& actors = autoCamera_->checkCameraV;
    if (!d || std::ranges::find(actors, d) != actors.end()) return;
    actors.push_back(d);
    checkCameraScale();
}

void ZWorld::removeCheckCamera(const Ref<ZGameSprite>& d) {
    auto& actors = autoCamera_->checkCameraV;
    const auto found = std::ranges::find(actors, d);
    if (found == actors.end()) return;
    actors.erase(found);
    if (!actors.empty()) {
        checkCameraScale();
    } else if (!autoCamera_->isFollowZoomHeld()) {
        backCamerScale();
    }
}

// Zooming out is fast and zooming back in slow.
void ZWorld::checkCameraScale() {
    const auto& facet = *autoCamera_.operator->();
    if (facet.isFollowZoomHeld() || facet.checkCameraV.empty()) return;

    double top = kInfinity;
    for (const auto& actor : facet.checkCameraV) top = std::min(top, actor->getTop());
    if (!(top < 0)) return;

    const double scale = height() / (height() - top);
    const double easing = zwc && zwc->scaleX() < scale ? kSlowEasing : kFastEasing;
    const double x = followDisplay ? followDisplay->x() : cameraX;
    const double y = followDisplay ? followDisplay->y() : cameraY;
    cameraScale(scale, x, y, easing, kInPlace);
}

void ZWorld::setMinCamerHeight(double _h, double time, double moveTime) {
    if (!(_h > 0)) return;
    const double scale = height() / _h;
    if (!(scale < 1)) return;
    setSrcCamerScale(scale);
    if (followDisplay) followDisplay->setStopCameraScale(false);
    const double x = followDisplay ? followDisplay->x() : cameraX;
    const double y = followDisplay ? followDisplay->y() : cameraY;
    cameraScale(scale, x, y, time, moveTime);
}

}  // namespace quorin
