#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowStageLogic::setStageMusic(const MaybeText&, double, double) {
    notBuilt("ShowStageLogic::setStageMusic");
}

void ShowStageLogic::initMusic() {
    notBuilt("ShowStageLogic::initMusic");
}

}  // namespace quorin
