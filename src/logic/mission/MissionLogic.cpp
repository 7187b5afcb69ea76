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

void MissionLogic::removeMission(std::string_view) {
    notBuilt("MissionLogic::removeMission");
}

void MissionLogic::addMission(std::string_view, bool) {
    notBuilt("MissionLogic::addMission");
}

int MissionLogic::getMissionType(std::string_view, std::string_view) {
    notBuilt("MissionLogic::getMissionType");
    return kNotTaken;
}

Value MissionLogic::getCurrMission(const MaybeText&) {
    notBuilt("MissionLogic::getCurrMission");
    return {};
}

int MissionLogic::getGroupNum(std::string_view) {
    notBuilt("MissionLogic::getGroupNum");
    return {};
}

Value MissionLogic::getMainMission() {
    notBuilt("MissionLogic::getMainMission");
    return {};
}

}  // namespace quorin
