#include "game/reward/ShowExpEffectLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ShowExpEffectLogic::show(const Ref<DisplayObject>& /*d*/, int /*exp*/) {
    notBuilt("ShowExpEffectLogic::show");
}

}  // namespace quorin
