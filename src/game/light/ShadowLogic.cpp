#include "game/light/ShadowLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ShadowLogic::construct(const Ref<ZGameSprite>&) {
    notBuilt("ShadowLogic::construct");
}

void ShadowLogic::flushShadowPosition() {
    notBuilt("ShadowLogic::flushShadowPosition");
}

void ShadowLogic::setVisible(bool) {
    notBuilt("ShadowLogic::setVisible");
}

}  // namespace quorin
