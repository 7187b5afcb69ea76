#include "game/actor/ZGameSprite.h"
#include "logic/stage/ParseMosterLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ParseMosterLogic::hold() {
    notBuilt("ParseMosterLogic::hold");
}

void ParseMosterLogic::unhold() {
    notBuilt("ParseMosterLogic::unhold");
}

void ParseMosterLogic::mcInitFin(const Ref<ZGameSprite>&) {
    notBuilt("ParseMosterLogic::mcInitFin");
}

void ParseMosterLogic::checkAllMosterInCamera() {
    notBuilt("ParseMosterLogic::checkAllMosterInCamera");
}

void ParseMosterLogic::checkShowCurrMosters() {
    notBuilt("ParseMosterLogic::checkShowCurrMosters");
}

}  // namespace quorin
