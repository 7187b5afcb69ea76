#include "logic/talk/ShowTalkLogic.h"

namespace quorin {

Ref<ShowTalkLogic> ShowTalkLogic::instance;

Ref<ShowTalkLogic> ShowTalkLogic::getInstance() {
    if (!instance) instance = make<ShowTalkLogic>();
    return instance;
}

}  // namespace quorin
