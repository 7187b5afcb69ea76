#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowStageLogic::initLoad(const Value&, const Function&, const Value&, bool) {
    notBuilt("ShowStageLogic::initLoad");
}

}  // namespace quorin
