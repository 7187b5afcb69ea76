#include "game/world/ZWorld.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers =
    defineClass<C, Sprite>(C::kQualifiedName)
        .method("addAutoCameraScale", &C::addAutoCameraScale)
        .method("removeAutoCameraScale", &C::removeAutoCameraScale)
        .method("addAllAutoCameraScale", &C::addAllAutoCameraScale)
        .method("removeAllAutoCameraScale", &C::removeAllAutoCameraScale)
        .method("moveCameraHandle", &C::moveCameraHandle, {nullptr, 0.01})
        .method("addAutoCameraListener", &C::addAutoCameraListener, {{}, {}, nullptr})
        .method("removeAutoCameraListener", &C::removeAutoCameraListener, {{}, nullptr})
        .method("addCheckCamera", &C::addCheckCamera)
        .method("removeCheckCamera", &C::removeCheckCamera)
        .method("checkCameraScale", &C::checkCameraScale)
        .method("setMinCamerHeight", &C::setMinCamerHeight, {{}, 0.05, 0.2})
        .field("noAutoCameraScaleMove", &C::noAutoCameraScaleMove)
        .property("stopAutoCameraScale", &C::stopAutoCameraScale, &C::setStopAutoCameraScale);

}  // namespace

void ZWorld::addAutoCameraScale(std::string_view) {
    notBuilt("ZWorld::addAutoCameraScale");
}

void ZWorld::removeAutoCameraScale(std::string_view) {
    notBuilt("ZWorld::removeAutoCameraScale");
}

void ZWorld::addAllAutoCameraScale() {
    notBuilt("ZWorld::addAllAutoCameraScale");
}

void ZWorld::removeAllAutoCameraScale() {
    notBuilt("ZWorld::removeAllAutoCameraScale");
}

void ZWorld::setStopAutoCameraScale(bool) {
    notBuilt("ZWorld::setStopAutoCameraScale");
}

void ZWorld::moveCameraHandle(const Value&, double) {
    notBuilt("ZWorld::moveCameraHandle");
}

void ZWorld::addAutoCameraListener(std::string_view, const Function&, const Value&) {
    notBuilt("ZWorld::addAutoCameraListener");
}

void ZWorld::removeAutoCameraListener(std::string_view, const Function&) {
    notBuilt("ZWorld::removeAutoCameraListener");
}

void ZWorld::addCheckCamera(const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::addCheckCamera");
}

void ZWorld::removeCheckCamera(const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::removeCheckCamera");
}

void ZWorld::checkCameraScale() {
    notBuilt("ZWorld::checkCameraScale");
}

void ZWorld::setMinCamerHeight(double, double, double) {
    notBuilt("ZWorld::setMinCamerHeight");
}

}  // namespace quorin
