#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowStageLogic::saveCurrStatus() {
    notBuilt("ShowStageLogic::saveCurrStatus");
}

void ShowStageLogic::deleteCurrStatus() {
    notBuilt("ShowStageLogic::deleteCurrStatus");
}

void ShowStageLogic::removeFarr() {
    notBuilt("ShowStageLogic::removeFarr");
}

void ShowStageLogic::clearStageInfo() {
    notBuilt("ShowStageLogic::clearStageInfo");
}

void ShowStageLogic::flush() {
    notBuilt("ShowStageLogic::flush");
}

bool ShowStageLogic::checkSoulDie(const Value&) const {
    notBuilt("ShowStageLogic::checkSoulDie");
    return false;
}

}  // namespace quorin
