#include "logic/mission/MissionLogic.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

// Taking, removing and asking about missions.

namespace quorin {
namespace {

using C = MissionLogic;

const auto kClass = defineClass<C, EventDispatcher>("logic.MissionLogic")
                        .constant("EVENT_MISSION_MODIFY", C::EVENT_MISSION_MODIFY)
                        .constant("EVENT_ADD_MISSION", C::EVENT_ADD_MISSION)
                        .constant("EVENT_REMOVE_MISSION", C::EVENT_REMOVE_MISSION)
                        .constant("EVENT_MISSION_FIN", C::EVENT_MISSION_FIN)
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .field("renwu", &C::renwu)
                        .field("funState", &C::funState)
                        .method("addMission", &C::addMission, {{}, false, 0})
                        .method("removeMission", &C::removeMission)
                        .method("getMissionType", &C::getMissionType, {{}, {}})
                        .method("getCurrMission", &C::getCurrMission, {{}})
                        .method("getMissionNum", &C::getMissionNum)
                        .method("getMainMission", &C::getMainMission)
                        .method("addMissionReward", &C::addMissionReward)
                        .method("checkIsFin", &C::checkIsFin, {{}, {}})
                        .method("setMissionFinById", &C::setMissionFinById, {{}, false});

}  // namespace

Ref<MissionLogic> MissionLogic::instance;

Ref<MissionLogic> MissionLogic::getInstance() {
    return Util::managedInstance(instance);
}

void MissionLogic::dispose() {
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

void MissionLogic::construct() {
    notBuilt("MissionLogic::construct");
}

void MissionLogic::initAutoStartMission(const Function& fun) {
    notBuilt("MissionLogic::initAutoStartMission");
    fun();
}

void MissionLogic::addMission(std::string_view, bool, double) {
    notBuilt("MissionLogic::addMission");
}

void MissionLogic::removeMission(std::string_view) {
    notBuilt("MissionLogic::removeMission");
}

void MissionLogic::removeMissionGroup(std::string_view) {
    notBuilt("MissionLogic::removeMissionGroup");
}

void MissionLogic::addAutoMission(const Value&) {
    notBuilt("MissionLogic::addAutoMission");
}

Value MissionLogic::getCurrMission(const MaybeText&) {
    notBuilt("MissionLogic::getCurrMission");
    return {};
}

int MissionLogic::getMissionType(std::string_view, std::string_view) {
    notBuilt("MissionLogic::getMissionType");
    return kNotTaken;
}

bool MissionLogic::getIsFin(std::string_view, std::string_view) {
    notBuilt("MissionLogic::getIsFin");
    return false;
}

bool MissionLogic::getIsFinMO(const Value&) {
    notBuilt("MissionLogic::getIsFinMO");
    return false;
}

Value MissionLogic::getFinObj(std::string_view, std::string_view) {
    notBuilt("MissionLogic::getFinObj");
    return {};
}

Value MissionLogic::getFinObjMO(const Value&) {
    notBuilt("MissionLogic::getFinObjMO");
    return {};
}

std::string MissionLogic::getMOChildID(const Value&) {
    notBuilt("MissionLogic::getMOChildID");
    return {};
}

Value MissionLogic::getMissionDataById(std::string_view, std::string_view) {
    notBuilt("MissionLogic::getMissionDataById");
    return {};
}

Value MissionLogic::getMissionData(const Value&) {
    notBuilt("MissionLogic::getMissionData");
    return {};
}

int MissionLogic::getMissionNum(std::string_view) {
    notBuilt("MissionLogic::getMissionNum");
    return -1;
}

int MissionLogic::getGroupNum(std::string_view) {
    notBuilt("MissionLogic::getGroupNum");
    return 0;
}

Value MissionLogic::getMainMission() {
    notBuilt("MissionLogic::getMainMission");
    return {};
}

void MissionLogic::setMainMission(std::string_view, const MaybeText&) {
    notBuilt("MissionLogic::setMainMission");
}

}  // namespace quorin
