#include "game/actor/ZGameSprite.h"
#include "logic/stage/ParseMosterLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ParseMosterLogic::saveFightInfo(double) {
    notBuilt("ParseMosterLogic::saveFightInfo");
}

void ParseMosterLogic::resetFightInfo() {
    notBuilt("ParseMosterLogic::resetFightInfo");
}

Value ParseMosterLogic::getFightInfo() const {
    return fightInfo;
}

Value ParseMosterLogic::getFightInfoByID(std::string_view) const {
    notBuilt("ParseMosterLogic::getFightInfoByID");
    return nullptr;
}

bool ParseMosterLogic::updateCurrStatus(bool) {
    notBuilt("ParseMosterLogic::updateCurrStatus");
    return true;
}

void ParseMosterLogic::saveCurrStatus(bool) {
    notBuilt("ParseMosterLogic::saveCurrStatus");
}

bool ParseMosterLogic::setDieInfo(const Ref<ZGameSprite>&) {
    notBuilt("ParseMosterLogic::setDieInfo");
    return true;
}

void ParseMosterLogic::addFightInfo(std::string_view, const Value&) {
    notBuilt("ParseMosterLogic::addFightInfo");
}

void ParseMosterLogic::clearStage() {
    notBuilt("ParseMosterLogic::clearStage");
}

}  // namespace quorin
