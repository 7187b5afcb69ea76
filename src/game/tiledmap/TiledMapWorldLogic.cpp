#include "game/tiledmap/TiledMapWorldLogic.h"

#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

void TiledMapWorldLogic::construct(double, const Ref<ZClip>&) {
    setTouchable(false);
}

Value TiledMapWorldLogic::search(Point, Point) {
    notBuilt("TiledMapWorldLogic::search");
    return nullptr;
}

int TiledMapWorldLogic::checkNum() const {
    notBuilt("TiledMapWorldLogic::checkNum");
    return 0;
}

Point TiledMapWorldLogic::opintToTiledPoint(Point point) {
    notBuilt("TiledMapWorldLogic::opintToTiledPoint");
    return point;
}

Value TiledMapWorldLogic::searchNearPosition(double, double, double, double, bool, double) {
    notBuilt("TiledMapWorldLogic::searchNearPosition");
    return nullptr;
}

bool TiledMapWorldLogic::getIsStopMove(double, double) {
    notBuilt("TiledMapWorldLogic::getIsStopMove");
    return false;
}

void TiledMapWorldLogic::dispose() {
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
