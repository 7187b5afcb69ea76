#include "logic/mission/MissionLogic.h"

#include "runtime/Guard.h"

// Mission rewards, the completion test, finishing rows, and the kill counters.

namespace quorin {

void MissionLogic::addMissionReward(std::string_view) {
    notBuilt("MissionLogic::addMissionReward");
}

bool MissionLogic::checkIsFin(std::string_view, const Value&) {
    notBuilt("MissionLogic::checkIsFin");
    return false;
}

bool MissionLogic::checkAutoFinLogic(const Value&) {
    notBuilt("MissionLogic::checkAutoFinLogic");
    return false;
}

void MissionLogic::missionFin(const Value&, bool, bool) {
    notBuilt("MissionLogic::missionFin");
}

void MissionLogic::finMission(const Value&, int) {
    notBuilt("MissionLogic::finMission");
}

void MissionLogic::setMissionFin(std::string_view, const MaybeText&, int) {
    notBuilt("MissionLogic::setMissionFin");
}

void MissionLogic::setMissionFinById(std::string_view, bool) {
    notBuilt("MissionLogic::setMissionFinById");
}

void MissionLogic::checkMainFromArr(const Value&) {
    notBuilt("MissionLogic::checkMainFromArr");
}

Value MissionLogic::addKillMoster(std::string_view, int) {
    notBuilt("MissionLogic::addKillMoster");
    return {};
}

int MissionLogic::getKillMosterNum(const MaybeText&, const MaybeText&) {
    notBuilt("MissionLogic::getKillMosterNum");
    return 0;
}

void MissionLogic::saveAchievement(bool) {
    notBuilt("MissionLogic::saveAchievement");
}

}  // namespace quorin
