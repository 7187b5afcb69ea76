#include "game/world/FloorSprite.h"

#include "runtime/Guard.h"

namespace quorin {

void FloorSprite::construct(bool) {
    notBuilt("FloorSprite::construct");
}

void FloorSprite::dispose() {
    notBuilt("FloorSprite::dispose");
    Sprite::dispose();
}

void FloorSprite::setY(double) {
    notBuilt("FloorSprite::setY");
}

void FloorSprite::setShakeY(double) {
    notBuilt("FloorSprite::setShakeY");
}

void FloorSprite::setScale(double, double) {
    notBuilt("FloorSprite::setScale");
}

}  // namespace quorin
