#include "game/reward/ShowMoneyLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ShowMoneyLogic::show(const Ref<DisplayObject>& /*d*/, int /*money*/, const Ref<ZGameSprite>& /*actor*/) {
    notBuilt("ShowMoneyLogic::show");
}

}  // namespace quorin
