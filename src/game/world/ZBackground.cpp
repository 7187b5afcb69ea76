#include "game/world/ZBackground.h"

#include "runtime/Guard.h"

namespace quorin {

void ZBackground::construct() {
    notBuilt("ZBackground::construct");
}

void ZBackground::dispose() {
    notBuilt("ZBackground::dispose");
    Sprite::dispose();
}

double ZBackground::resize(double, double, double, double, double, double) {
    notBuilt("ZBackground::resize");
    return 0;
}

void ZBackground::updateX(double) {
    notBuilt("ZBackground::updateX");
}

void ZBackground::updateCameraX(double, double) {
    notBuilt("ZBackground::updateCameraX");
}

void ZBackground::updateYScale(double, double) {
    notBuilt("ZBackground::updateYScale");
}

void ZBackground::updateY(double, double) {
    notBuilt("ZBackground::updateY");
}

void ZBackground::setScale(double, double) {
    notBuilt("ZBackground::setScale");
}

}  // namespace quorin
