#include "logic/mission/ShowMissionLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ShowMissionLogic> ShowMissionLogic::instance;

Ref<ShowMissionLogic> ShowMissionLogic::getInstance() {
    if (!instance) instance = make<ShowMissionLogic>();
    return instance;
}

void ShowMissionLogic::initLoad(const Value&, const Function& callback, const Value& args) {
    notBuilt("ShowMissionLogic::initLoad");
    if (callback) callback(args);
}

void ShowMissionLogic::init() {
    notBuilt("ShowMissionLogic::init");
}

void ShowMissionLogic::start() {
    notBuilt("ShowMissionLogic::start");
}

void ShowMissionLogic::disposeInit() {
    notBuilt("ShowMissionLogic::disposeInit");
}

void ShowMissionLogic::startMission(const Value&, bool, const Function&, const Value&) {
    notBuilt("ShowMissionLogic::startMission");
}

void ShowMissionLogic::addCancelFin(std::string_view) {
    notBuilt("ShowMissionLogic::addCancelFin");
}

void ShowMissionLogic::checkFightFinMission(int) {
    notBuilt("ShowMissionLogic::checkFightFinMission");
}

}  // namespace quorin
