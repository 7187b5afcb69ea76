#include "logic/mission/MissionLogic.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<MissionLogic> MissionLogic::instance;

Ref<MissionLogic> MissionLogic::getInstance() {
    return Util::managedInstance(instance);
}

void MissionLogic::dispose() {
    Util::releaseInstance(instance, this);
    Object::dispose();
}

void MissionLogic::initAutoStartMission(const Function& finRet) {
    notBuilt("MissionLogic::initAutoStartMission");
    finRet();
}

void MissionLogic::addMission(std::string_view, bool) {
    notBuilt("MissionLogic::addMission");
}

}  // namespace quorin
