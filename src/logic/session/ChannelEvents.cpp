#include "logic/session/GameLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void GameLogic::onStatus(const Event&) {
    notBuilt("GameLogic::onStatus");
}

void GameLogic::getTokenRet(const Value&, const Value&, const Value&) {
    notBuilt("GameLogic::getTokenRet");
}

void GameLogic::receOrderRet(const Value&, const Value&, const Value&) {
    notBuilt("GameLogic::receOrderRet");
}

void GameLogic::iosPayEnd(const std::string&, const std::string&, const MaybeText&) {
    notBuilt("GameLogic::iosPayEnd");
}

}  // namespace quorin
