#include "logic/mission/MissionLogic.h"

#include "runtime/Guard.h"

// Where missions lead on the world map, and the mission console commands.

namespace quorin {

Value MissionLogic::getMainMissionSceneObj(std::string_view, const Value&) {
    notBuilt("MissionLogic::getMainMissionSceneObj");
    return {};
}

Value MissionLogic::checkSceneID(std::string_view, std::string_view, const Value&) {
    notBuilt("MissionLogic::checkSceneID");
    return {};
}

Value MissionLogic::getStageObjById(std::string_view, const MaybeText&, const Value&) {
    notBuilt("MissionLogic::getStageObjById");
    return {};
}

Value MissionLogic::getNPCObject(std::string_view) {
    notBuilt("MissionLogic::getNPCObject");
    return {};
}

}  // namespace quorin
