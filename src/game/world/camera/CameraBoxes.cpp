#include "game/world/ZWorld.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("getCameraObj", &C::getCameraObj)
                          .method("gotoCameraObj", &C::gotoCameraObj, {{}, {}, nullptr, 1, true, kNaN, kNaN})
                          .method("gotoCamera", &C::gotoCamera, {{}, {}, nullptr, 1, true, kNaN, kNaN})
                          .method("cameraBack", &C::cameraBack, {nullptr, nullptr, 1, true, kNaN, kNaN})
                          .method("cameraUnlock", &C::cameraUnlock, {nullptr, nullptr, 1, true, kNaN, kNaN})
                          .method("isLockCurrCamera", &C::isLockCurrCamera)
                          .method("gotoCameraBorder", &C::gotoCameraBorder)
                          .method("gotoBorderObj", &C::gotoBorderObj)
                          .property("currCameraLabel", &C::currCameraLabel, &C::setCurrCameraLabel)
                          .property("storyLockCamera", &C::storyLockCamera, &C::setStoryLockCamera);

}  // namespace

Value ZWorld::getCameraObj(std::string_view) const {
    notBuilt("ZWorld::getCameraObj");
    return nullptr;
}

void ZWorld::gotoCameraObj(const Value&, const Function&, const Value&, double, bool, double, double) {
    notBuilt("ZWorld::gotoCameraObj");
}

void ZWorld::gotoCamera(const Value&, const Function&, const Value&, double, bool, double, double) {
    notBuilt("ZWorld::gotoCamera");
}

void ZWorld::cameraBack(const Function&, const Value&, double, bool, double, double) {
    notBuilt("ZWorld::cameraBack");
}

void ZWorld::cameraUnlock(const Function&, const Value&, double, bool, double, double) {
    notBuilt("ZWorld::cameraUnlock");
}

void ZWorld::isLockCurrCamera(bool) {
    notBuilt("ZWorld::isLockCurrCamera");
}

void ZWorld::gotoCameraBorder(std::string_view) {
    notBuilt("ZWorld::gotoCameraBorder");
}

void ZWorld::gotoBorderObj(const Value&) {
    notBuilt("ZWorld::gotoBorderObj");
}

void ZWorld::setCurrCameraLabel(const Value&) {
    notBuilt("ZWorld::setCurrCameraLabel");
}

void ZWorld::setStoryLockCamera(bool) {
    notBuilt("ZWorld::setStoryLockCamera");
}

}  // namespace quorin
