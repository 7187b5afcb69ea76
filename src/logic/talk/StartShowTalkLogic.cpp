#include "logic/talk/StartShowTalkLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Value StartShowTalkLogic::checkGotoID(const Value&, const Function& nextFun, const Function&, const Value&) {
    notBuilt("StartShowTalkLogic::checkGotoID");
    if (nextFun) nextFun();
    return {};
}

}  // namespace quorin
