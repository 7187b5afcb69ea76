#include "game/actor/ZGameSprite.h"
#include "logic/stage/ParseMosterLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ParseMosterLogic::formatDieInfo(const Ref<ZGameSprite>&, const Value&) {
    notBuilt("ParseMosterLogic::formatDieInfo");
}

Value ParseMosterLogic::jiesuan(bool, int) {
    notBuilt("ParseMosterLogic::jiesuan");
    return nullptr;
}

void ParseMosterLogic::fightFin() {
    notBuilt("ParseMosterLogic::fightFin");
}

void ParseMosterLogic::fightFinEnd() {
    notBuilt("ParseMosterLogic::fightFinEnd");
}

bool ParseMosterLogic::chetui() {
    notBuilt("ParseMosterLogic::chetui");
    return false;
}

void ParseMosterLogic::runAway(const MaybeText&, std::string_view, int) {
    notBuilt("ParseMosterLogic::runAway");
}

}  // namespace quorin
