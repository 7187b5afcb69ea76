#include "game/world/Dust.h"

#include "runtime/Guard.h"

namespace quorin {

void Dust::checkDust() {
    notBuilt("Dust::checkDust");
}

void Dust::construct() {
    notBuilt("Dust::construct");
}

void Dust::dispose() {
    notBuilt("Dust::dispose");
    Sprite::dispose();
}

void Dust::advanceTime(double) {
    notBuilt("Dust::advanceTime");
}

void Dust::setWidth(double) {
    notBuilt("Dust::setWidth");
}

void Dust::setHeight(double) {
    notBuilt("Dust::setHeight");
}

void Dust::setDisable(bool) {
    notBuilt("Dust::setDisable");
}

}  // namespace quorin
