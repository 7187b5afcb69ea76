#include "game/reward/ShowPropLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ShowPropLogic::show(const Ref<ZGameSprite>&, const Value&, int) {
    notBuilt("ShowPropLogic::show");
}

bool ShowPropLogic::check(const Ref<ZGameSprite>&) {
    notBuilt("ShowPropLogic::check");
    return false;
}

Ref<ShowPropLogic> ShowPropLogic::getInstance() {
    if (!instance) instance = make<ShowPropLogic>();
    return instance;
}

void ShowPropLogic::dispose() {
    notBuilt("ShowPropLogic::dispose");
}

}  // namespace quorin
