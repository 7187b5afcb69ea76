#include "game/world/JumpLineLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void JumpLineLogic::construct(const Ref<ZGameSprite>&) {
    notBuilt("JumpLineLogic::construct");
}

void JumpLineLogic::jump(int) {
    notBuilt("JumpLineLogic::jump");
}

}  // namespace quorin
