#include "logic/talk/ShowTalkLogic.h"

#include "runtime/Guard.h"

// The talk icon over the nearest NPC ahead of the player.

namespace quorin {

Ref<DisplayObject> ShowTalkLogic::checkShowTalkIco(const Value&, bool) {
    notBuilt("ShowTalkLogic::checkShowTalkIco");
    return nullptr;
}

void ShowTalkLogic::setCancelCheckTalk(bool) {
    notBuilt("ShowTalkLogic::setCancelCheckTalk");
}

}  // namespace quorin
