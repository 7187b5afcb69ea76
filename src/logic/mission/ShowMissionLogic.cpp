#include "logic/mission/ShowMissionLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ShowMissionLogic> ShowMissionLogic::instance;

Ref<ShowMissionLogic> ShowMissionLogic::getInstance() {
    if (!instance) instance = make<ShowMissionLogic>();
    return instance;
}

void ShowMissionLogic::startMission(const Value&, bool, const Function&, const Value&) {
    notBuilt("ShowMissionLogic::startMission");
}

}  // namespace quorin
