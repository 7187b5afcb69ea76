#include "game/actor/ZGameSprite.h"

#include "runtime/Guard.h"

namespace quorin {

double ZGameSprite::jumpY() const {
    notBuilt("ZGameSprite::jumpY");
    return 0;
}

double ZGameSprite::waitHeight() const {
    notBuilt("ZGameSprite::waitHeight");
    return kNaN;
}

}  // namespace quorin
