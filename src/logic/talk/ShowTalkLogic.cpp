#include "logic/talk/ShowTalkLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ShowTalkLogic> ShowTalkLogic::instance;

Ref<ShowTalkLogic> ShowTalkLogic::getInstance() {
    if (!instance) instance = make<ShowTalkLogic>();
    return instance;
}

void ShowTalkLogic::gotoStoryID(std::string_view) {
    notBuilt("ShowTalkLogic::gotoStoryID");
}

}  // namespace quorin
