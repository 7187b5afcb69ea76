#include "game/reward/ExpSprite.h"

#include "runtime/Guard.h"

namespace quorin {

void ExpSprite::userLevelUPLogic() {
    notBuilt("ExpSprite::userLevelUPLogic");
}

}  // namespace quorin
