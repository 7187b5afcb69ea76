#include "game/combat/ExecBufferLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ExecBufferLogic::construct(const Ref<ZGameSprite>&) {
    notBuilt("ExecBufferLogic::construct");
}

void ExecBufferLogic::xuanyun(double) {
    notBuilt("ExecBufferLogic::xuanyun");
}

Value ExecBufferLogic::checkKeep(Key) const {
    notBuilt("ExecBufferLogic::checkKeep");
    return {};
}

}  // namespace quorin
