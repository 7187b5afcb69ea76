#include "game/reward/ShowGetEffectLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ShowGetEffectLogic> ShowGetEffectLogic::instance;

Ref<ShowGetEffectLogic> ShowGetEffectLogic::getInstance() {
    if (!instance) instance = make<ShowGetEffectLogic>();
    return instance;
}

void ShowGetEffectLogic::showGetEffect(Point, int, int, double, const Value&, std::optional<Point>, bool) {
    notBuilt("ShowGetEffectLogic::showGetEffect");
}

}  // namespace quorin
