#include "game/camera/GotoCameraLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/camera/CameraLogic.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = GotoCameraLogic;

const auto kMembers = defineClass<C>("game.GotoCameraLogic")
                          .method("gotoCamera", &C::gotoCamera, {{}, {}, nullptr, 1, true})
                          .method("gotoCameraNum", &C::gotoCameraNum, {{}, {}, {}, {}, nullptr, 1, true})
                          .method("isLockCurrCamera", &C::isLockCurrCamera)
                          .field("checkLeftBorder", &C::checkLeftBorder)
                          .field("checkRightBorder", &C::checkRightBorder)
                          .field("s", &C::s)
                          .field("time", &C::time)
                          .field("isGotoBorder", &C::isGotoBorder);

/// The share of the screen's width that the fight's buttons take at its right edge.
constexpr double kButtonsShare = 0.2;

/// Where the view may reach on the right while a range is held. A range that ends short of the world's end
/// lets it go on past that end by the fight's buttons' share of the screen, so that a fighter stopped at the
/// end stands left of them and not under them; the fighters are still held by the range.
double heldViewRight(const ZWorld& world, double right) {
    const double end = world.contentWidth();
    if (!(right < end)) return right;
    const double scale = world.cameraScaleNum() > 0 ? world.cameraScaleNum() : 1;
    return std::min(end, right + kButtonsShare * Util::stageW / scale);
}

}  // namespace

void GotoCameraLogic::construct(const Ref<ZWorld>& world) {
    world_ = world;
}

void GotoCameraLogic::dispose() {
    listen(false);
    finFun = nullptr;
    cs = nullptr;
    world_ = nullptr;
    Object::dispose();
}

void GotoCameraLogic::gotoCamera(const Value& co, const Function& fin, const Value& context, double easing,
                                 bool isGoto, double, double) {
    if (!world_ || !co.isRecord()) return;
    const double bgScale = world_->bgScale();
    const double left = co.opt("x").numberOr(0) * bgScale + world_->positionBgX;
    const double right = left + co.opt("w").numberOr(0) * bgScale;
    const double h = co.opt("h").numberOr(0);
    // A box without a height keeps the present zoom, which the range's width may still raise.
    const double scale = h > 0 ? world_->mcObj.opt("screenH").numberOr(0) / h : world_->cameraScaleNum();
    gotoCameraNum(left, right, scale, fin, context, easing, isGoto);
}

void GotoCameraLogic::gotoCameraNum(double l, double r, double scale, const Function& fin,
                                    const Value& context, double easing, bool isGoto) {
    if (!world_) return;
    checkLeftBorder = l;
    checkRightBorder = r;
    isGotoBorder = isGoto;
    finFun = fin;
    cs = context;
    time = easing;

    const double span = r - l;
    if (span > 0 && span < Util::stageW) scale = Util::stageW / span;
    world_->leftBorder = l;
    world_->rightBorder = r;
    world_->cameraScale(scale, kNaN, kNaN, easing, easing);
    s = scale;

    // One range is awaited at a time; a new fit replaces the callback of one still awaited.
    listen(!checkArrived());
}

void GotoCameraLogic::isLockCurrCamera(bool b) {
    if (b == isGotoBorder) return;
    gotoCameraNum(checkLeftBorder, checkRightBorder, s, nullptr, nullptr, time, b);
}

// Arrived once the view no longer reaches past both edges of the range.
bool GotoCameraLogic::checkArrived() {
    const auto world = world_;
    if (!world) return false;
    if (!(world->getCameraLeft() > checkLeftBorder || world->getCameraRight() < checkRightBorder))
        return false;

    if (isGotoBorder) {
        const std::vector<Ref<ZGameSprite>> actors = world->worldSprites;
        for (const auto& actor : actors) actor->checkBorderWorld();
    }
    if (world->cl)
        world->cl->updateMaxRightLeft(checkLeftBorder,
                                      heldViewRight(*world, checkRightBorder) - checkLeftBorder);
    listen(false);
    if (const Function fin = std::exchange(finFun, nullptr))
        guardQuietly([&] { fin(std::exchange(cs, nullptr)); });
    return true;
}

void GotoCameraLogic::cameraMoveHandle(const Event&) {
    checkArrived();
}

void GotoCameraLogic::listen(bool isListening) {
    if (isListening == isListening_ || !world_) return;
    isListening_ = isListening;
    const Function handler(this, &GotoCameraLogic::cameraMoveHandle);
    if (isListening) {
        world_->addEventListener(ZWorld::EVENT_CAMERA_MOVE, handler);
    } else {
        world_->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, handler);
    }
}

}  // namespace quorin
