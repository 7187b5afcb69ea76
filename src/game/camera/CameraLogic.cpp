#include "game/camera/CameraLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void CameraLogic::construct(const Ref<DisplayObject>&) {
    notBuilt("CameraLogic::construct");
}

void CameraLogic::dispose() {
    notBuilt("CameraLogic::dispose");
    EventDispatcher::dispose();
}

void CameraLogic::resize(double, double, double, double, double, double, const Function&) {
    notBuilt("CameraLogic::resize");
}

void CameraLogic::updateMaxRightLeft(double, double) {
    notBuilt("CameraLogic::updateMaxRightLeft");
}

void CameraLogic::moveTo(double, double, double, double, int) {
    notBuilt("CameraLogic::moveTo");
}

void CameraLogic::cameraScale(double, double, double, double, double, double) {
    notBuilt("CameraLogic::cameraScale");
}

void CameraLogic::cameraDeviation(double, double) {
    notBuilt("CameraLogic::cameraDeviation");
}

void CameraLogic::advanceTime(double) {
    notBuilt("CameraLogic::advanceTime");
}

void CameraLogic::cameraMove() {
    notBuilt("CameraLogic::cameraMove");
}

void CameraLogic::stop() {
    notBuilt("CameraLogic::stop");
}

void CameraLogic::touchStart(const Ref<ZWorld>&) {
    notBuilt("CameraLogic::touchStart");
}

Point CameraLogic::cameraPoint() const {
    notBuilt("CameraLogic::cameraPoint");
    return {};
}

double CameraLogic::left() const {
    notBuilt("CameraLogic::left");
    return 0;
}

double CameraLogic::right() const {
    notBuilt("CameraLogic::right");
    return 0;
}

double CameraLogic::top() const {
    notBuilt("CameraLogic::top");
    return 0;
}

double CameraLogic::bottom() const {
    notBuilt("CameraLogic::bottom");
    return 0;
}

double CameraLogic::cameraWidth() const {
    notBuilt("CameraLogic::cameraWidth");
    return 0;
}

double CameraLogic::cameraHeight() const {
    notBuilt("CameraLogic::cameraHeight");
    return 0;
}

}  // namespace quorin
