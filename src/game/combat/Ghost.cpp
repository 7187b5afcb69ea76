#include "game/combat/Ghost.h"

#include "runtime/Guard.h"

namespace quorin {

void Ghost::construct(const Ref<Texture>& texture, const Ref<ZGameSprite>&, const Value&) {
    notBuilt("Ghost::construct");
    Image::construct(texture);
}

void Ghost::start() {
    notBuilt("Ghost::start");
}

}  // namespace quorin
