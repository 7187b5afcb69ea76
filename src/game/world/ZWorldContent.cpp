#include "game/world/ZWorldContent.h"

#include "runtime/Guard.h"

namespace quorin {

void ZWorldContent::construct(const Ref<ZWorld>&) {
    notBuilt("ZWorldContent::construct");
}

void ZWorldContent::dispose() {
    notBuilt("ZWorldContent::dispose");
    Sprite::dispose();
}

void ZWorldContent::cameraUpdate(double, double, double, double) {
    notBuilt("ZWorldContent::cameraUpdate");
}

void ZWorldContent::setX(double) {
    notBuilt("ZWorldContent::setX");
}

void ZWorldContent::setY(double) {
    notBuilt("ZWorldContent::setY");
}

void ZWorldContent::setScaleX(double) {
    notBuilt("ZWorldContent::setScaleX");
}

void ZWorldContent::setShakeY(double) {
    notBuilt("ZWorldContent::setShakeY");
}

}  // namespace quorin
