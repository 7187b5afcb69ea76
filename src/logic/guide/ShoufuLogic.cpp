#include "logic/guide/ShoufuLogic.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/Guard.h"

namespace quorin {

Ref<ZGameSprite> ShoufuLogic::zg;

bool ShoufuLogic::show(const Ref<ZGameSprite>& /*actor*/, bool /*isShowCatch*/, int /*count*/) {
    notBuilt("ShoufuLogic::show");
    return false;
}

void ShoufuLogic::init() {
    notBuilt("ShoufuLogic::init");
}

void ShoufuLogic::addCloseListener(const Function&) {
    notBuilt("ShoufuLogic::addCloseListener");
}

void ShoufuLogic::removeCloseListener(const Function&) {
    notBuilt("ShoufuLogic::removeCloseListener");
}

}  // namespace quorin
