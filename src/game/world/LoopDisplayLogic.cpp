#include "game/world/LoopDisplayLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void LoopDisplayLogic::construct(const Ref<DisplayObject>& d, double, double) {
    notBuilt("LoopDisplayLogic::construct");
    addChild(d);
}

void LoopDisplayLogic::dispose() {
    AnimationClock::remove(this);
    Sprite::dispose();
}

void LoopDisplayLogic::advanceTime(double) {
    notBuilt("LoopDisplayLogic::advanceTime");
}

}  // namespace quorin
