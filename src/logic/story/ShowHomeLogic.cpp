#include "logic/story/ShowHomeLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ShowHomeLogic> ShowHomeLogic::instance;

Ref<ShowHomeLogic> ShowHomeLogic::getInstance() {
    if (!instance) instance = make<ShowHomeLogic>();
    return instance;
}

void ShowHomeLogic::show() {
    notBuilt("ShowHomeLogic::show");
}

void ShowHomeLogic::start() {
    notBuilt("ShowHomeLogic::start");
}

}  // namespace quorin
