#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"

namespace quorin {

Value ShowStageLogic::getNPCByName(std::string_view) {
    notBuilt("ShowStageLogic::getNPCByName");
    return nullptr;
}

Value ShowStageLogic::getNPCObject(std::string_view) {
    notBuilt("ShowStageLogic::getNPCObject");
    return nullptr;
}

void ShowStageLogic::addNPCObj(std::string_view, const Value&, const MaybeText&) {
    notBuilt("ShowStageLogic::addNPCObj");
}

void ShowStageLogic::checkNpc() {
    notBuilt("ShowStageLogic::checkNpc");
}

void ShowStageLogic::activeConListener(std::string_view) {
    notBuilt("ShowStageLogic::activeConListener");
}

}  // namespace quorin
