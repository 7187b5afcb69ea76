#include "logic/talk/TalkSelectLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<TalkSelectLogic> TalkSelectLogic::instance;

Ref<TalkSelectLogic> TalkSelectLogic::getInstance() {
    if (!instance) instance = make<TalkSelectLogic>();
    return instance;
}

void TalkSelectLogic::show(const Value&, const MaybeText&, const Function&, const Value&, int, int) {
    notBuilt("TalkSelectLogic::show");
}

void TalkSelectLogic::close(bool) {
    notBuilt("TalkSelectLogic::close");
}

}  // namespace quorin
