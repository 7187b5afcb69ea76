#include "game/actor/ZGameSprite.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowStageLogic::start() {
    notBuilt("ShowStageLogic::start");
}

Ref<ZGameSprite> ShowStageLogic::getUser(const MaybeText&, std::string_view) {
    notBuilt("ShowStageLogic::getUser");
    return user;
}

void ShowStageLogic::addFollower(const Value&) {
    notBuilt("ShowStageLogic::addFollower");
}

void ShowStageLogic::holdChangeHandle() {
    notBuilt("ShowStageLogic::holdChangeHandle");
}

void ShowStageLogic::checkShowGo() {
    notBuilt("ShowStageLogic::checkShowGo");
}

void ShowStageLogic::out() {
    notBuilt("ShowStageLogic::out");
}

void ShowStageLogic::sendOut(const MaybeText&) {
    notBuilt("ShowStageLogic::sendOut");
}

}  // namespace quorin
