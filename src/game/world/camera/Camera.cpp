#include "game/world/ZWorld.h"

#include "game/camera/CameraLogic.h"
#include "game/camera/MutilePersonCamera.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers =
    defineClass<C, Sprite>(C::kQualifiedName)
        .method("moveTo", &C::moveTo, {{}, kNaN, 0.2, kNaN})
        .method("cameraMoveToP", &C::cameraMoveToP, {{}, kNaN, kNaN, 1, kNaN})
        .method("cameraMoveTo", &C::cameraMoveTo, {{}, 0.2})
        .method("cameraMoveToTween", &C::cameraMoveToTween, {{}, {}, {}, {}, "easeOut", nullptr})
        .method("cameraDeviation", &C::cameraDeviation, {kNaN, kNaN})
        .method("cameraScale", &C::cameraScale, {{}, kNaN, kNaN, 0.05, 0.2, kNaN})
        .method("cameraScale2", &C::cameraScale2, {{}, 0.05, 0.2, kNaN, true})
        .method("cameraScaleFromHeight", &C::cameraScaleFromHeight, {{}, {}, {}, 0.05, 0.2})
        .method("checkScale", &C::checkScale)
        .method("cameraScaleLock", &C::cameraScaleLock)
        .method("setSrcCameraScale", &C::setSrcCameraScale, {{}, 1})
        .method("setSrcCamerScale", &C::setSrcCamerScale, {{}, true})
        .method("backCamerScale", &C::backCamerScale, {0.01, kNaN, kNaN, 0})
        .method("getCameraX", &C::getCameraX)
        .method("getCameraY", &C::getCameraY)
        .method("getCameraWidth", &C::getCameraWidth)
        .method("getCameraHeight", &C::getCameraHeight)
        .method("getCameraLeft", &C::getCameraLeft)
        .method("getCameraRight", &C::getCameraRight)
        .method("getCameraTop", &C::getCameraTop)
        .method("getCameraBottom", &C::getCameraBottom)
        .method("getCameraScale", &C::getCameraScale)
        .method("cameraWidth", &C::cameraWidth)
        .method("isCameraIn", &C::isCameraIn)
        .method("addFollowCameraDisplay", &C::addFollowCameraDisplay, {{}, 0.2, 2, false})
        .method("removeFollowCameraDisplay", &C::removeFollowCameraDisplay)
        .method("removeAllFollowCameraDisplay", &C::removeAllFollowCameraDisplay)
        .method("setAllFollowCameraDisplay", &C::setAllFollowCameraDisplay)
        .method("flushCamera", &C::flushCamera)
        .method("getIsMainFollow", &C::getIsMainFollow)
        .field("cl", &C::cl)
        .field("followDisplay", &C::followDisplay)
        .field("cameraX", &C::cameraX)
        .field("cameraY", &C::cameraY)
        .field("addCameraY", &C::addCameraY)
        .field("srcCamera", &C::srcCamera)
        .field("srcCameraScale", &C::srcCameraScale)
        .field("lockScaleNum", &C::lockScaleNum)
        .field("minMutileCameraScale", &C::minMutileCameraScale)
        .field("maxMutileCameraScale", &C::maxMutileCameraScale)
        .field("delayBackCamera", &C::delayBackCamera)
        .field("autoDelayBackCamera", &C::autoDelayBackCamera)
        .field("isStoryCameraScale", &C::isStoryCameraScale)
        .property("cameraScaleNum", &C::cameraScaleNum, &C::setCameraScaleNum)
        .property("defaultCameraScale", &C::defaultCameraScale)
        .method("getSrcCamerScale", &C::getSrcCamerScale);

}  // namespace

void ZWorld::moveTo(double, double, double, double) {
    notBuilt("ZWorld::moveTo");
}

void ZWorld::cameraMoveToP(double, double, double, double, double) {
    notBuilt("ZWorld::cameraMoveToP");
}

void ZWorld::cameraMoveTo(const Ref<DisplayObject>&, double) {
    notBuilt("ZWorld::cameraMoveTo");
}

void ZWorld::cameraMoveToTween(double, double, double, double, std::string_view, const Function&) {
    notBuilt("ZWorld::cameraMoveToTween");
}

void ZWorld::cameraDeviation(double, double) {
    notBuilt("ZWorld::cameraDeviation");
}

void ZWorld::cameraScale(double, double, double, double, double, double) {
    notBuilt("ZWorld::cameraScale");
}

void ZWorld::cameraScale2(double, double, double, double, bool) {
    notBuilt("ZWorld::cameraScale2");
}

void ZWorld::cameraScaleFromHeight(double, double, double, double, double) {
    notBuilt("ZWorld::cameraScaleFromHeight");
}

double ZWorld::checkScale(double) const {
    notBuilt("ZWorld::checkScale");
    return 0;
}

void ZWorld::cameraScaleLock(bool) {
    notBuilt("ZWorld::cameraScaleLock");
}

void ZWorld::setSrcCameraScale(double, double) {
    notBuilt("ZWorld::setSrcCameraScale");
}

void ZWorld::setSrcCamerScale(double, bool) {
    notBuilt("ZWorld::setSrcCamerScale");
}

void ZWorld::backCamerScale(double, double, double, double) {
    notBuilt("ZWorld::backCamerScale");
}

double ZWorld::getCameraX() const {
    notBuilt("ZWorld::getCameraX");
    return 0;
}

double ZWorld::getCameraY() const {
    notBuilt("ZWorld::getCameraY");
    return 0;
}

double ZWorld::getCameraWidth() const {
    notBuilt("ZWorld::getCameraWidth");
    return 0;
}

double ZWorld::getCameraHeight() const {
    notBuilt("ZWorld::getCameraHeight");
    return 0;
}

double ZWorld::getCameraLeft() const {
    notBuilt("ZWorld::getCameraLeft");
    return 0;
}

double ZWorld::getCameraRight() const {
    notBuilt("ZWorld::getCameraRight");
    return 0;
}

double ZWorld::getCameraTop() const {
    notBuilt("ZWorld::getCameraTop");
    return 0;
}

double ZWorld::getCameraBottom() const {
    notBuilt("ZWorld::getCameraBottom");
    return 0;
}

double ZWorld::getCameraScale() const {
    notBuilt("ZWorld::getCameraScale");
    return 0;
}

double ZWorld::cameraWidth() const {
    notBuilt("ZWorld::cameraWidth");
    return 0;
}

bool ZWorld::isCameraIn(const Ref<DisplayObject>&) const {
    notBuilt("ZWorld::isCameraIn");
    return false;
}

void ZWorld::addFollowCameraDisplay(const Ref<DisplayObject>&, double, double, bool) {
    notBuilt("ZWorld::addFollowCameraDisplay");
}

void ZWorld::removeFollowCameraDisplay(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::removeFollowCameraDisplay");
}

Value ZWorld::removeAllFollowCameraDisplay() {
    notBuilt("ZWorld::removeAllFollowCameraDisplay");
    return nullptr;
}

void ZWorld::setAllFollowCameraDisplay(const Value&) {
    notBuilt("ZWorld::setAllFollowCameraDisplay");
}

void ZWorld::flushCamera() {
    notBuilt("ZWorld::flushCamera");
}

bool ZWorld::getIsMainFollow(const Ref<DisplayObject>&) const {
    notBuilt("ZWorld::getIsMainFollow");
    return false;
}

}  // namespace quorin
