#include "game/camera/MutilePersonCamera.h"

#include "runtime/Guard.h"

namespace quorin {

void MutilePersonCamera::construct(const Ref<ZWorld>&) {
    notBuilt("MutilePersonCamera::construct");
}

void MutilePersonCamera::dispose() {
    notBuilt("MutilePersonCamera::dispose");
    Quad::dispose();
}

void MutilePersonCamera::addDisplayObject(const Ref<DisplayObject>&, double, bool, double) {
    notBuilt("MutilePersonCamera::addDisplayObject");
}

int MutilePersonCamera::removeDisplayObjec(const Ref<DisplayObject>&) {
    notBuilt("MutilePersonCamera::removeDisplayObjec");
    return 0;
}

Value MutilePersonCamera::removeAllFollowCameraDisplay() {
    notBuilt("MutilePersonCamera::removeAllFollowCameraDisplay");
    return nullptr;
}

void MutilePersonCamera::flushCamera() {
    notBuilt("MutilePersonCamera::flushCamera");
}

bool MutilePersonCamera::getIsMainFollow(const Ref<DisplayObject>&) const {
    notBuilt("MutilePersonCamera::getIsMainFollow");
    return false;
}

bool MutilePersonCamera::isCameraModify() const {
    notBuilt("MutilePersonCamera::isCameraModify");
    return false;
}

bool MutilePersonCamera::isFollowCamera() const {
    notBuilt("MutilePersonCamera::isFollowCamera");
    return false;
}

}  // namespace quorin
