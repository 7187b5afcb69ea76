#include "game/actor/ZGameSprite.h"

#include "runtime/Guard.h"

namespace quorin {

double ZGameSprite::jumpY() const {
    notBuilt("ZGameSprite::jumpY");
    return 0;
}

Ref<ZGameSprite> ZGameSprite::currHited() const {
    notBuilt("ZGameSprite::currHited");
    return nullptr;
}

double ZGameSprite::waitHeight() const {
    notBuilt("ZGameSprite::waitHeight");
    return kNaN;
}

}  // namespace quorin
