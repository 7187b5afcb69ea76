#include "game/combat/Ghost.h"

#include "runtime/Guard.h"

namespace quorin {

void Ghost::construct(const Ref<Texture>&, const Ref<ZGameSprite>&, const Value&) {
    notBuilt("Ghost::construct");
}

void Ghost::start() {
    notBuilt("Ghost::start");
}

}  // namespace quorin
