#include "logic/guide/ShoufuLogic.h"

#include "runtime/Guard.h"

namespace quorin {

bool ShoufuLogic::show(const Ref<ZGameSprite>& /*actor*/, bool /*isShowCatch*/, int /*count*/) {
    notBuilt("ShoufuLogic::show");
    return false;
}

void ShoufuLogic::init() {
    notBuilt("ShoufuLogic::init");
}

}  // namespace quorin
