#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"

namespace quorin {

Value ShowStageLogic::getStageData(const Value&, const Value&, int) const {
    notBuilt("ShowStageLogic::getStageData");
    return nullptr;
}

int ShowStageLogic::getStageDataNum(const Value&, const Value&, int) const {
    notBuilt("ShowStageLogic::getStageDataNum");
    return maxStageNum;
}

void ShowStageLogic::addFightNum(const Value&, const Value&, int) {
    notBuilt("ShowStageLogic::addFightNum");
}

void ShowStageLogic::finStage(const Value&) {
    notBuilt("ShowStageLogic::finStage");
}

void ShowStageLogic::dieContinue(const MaybeText&) {
    notBuilt("ShowStageLogic::dieContinue");
}

void ShowStageLogic::dieOut() {}

}  // namespace quorin
