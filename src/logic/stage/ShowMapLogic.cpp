#include "logic/stage/ShowMapLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ShowMapLogic> ShowMapLogic::instance;

Ref<ShowMapLogic> ShowMapLogic::getInstance() {
    if (!instance) instance = make<ShowMapLogic>();
    return instance;
}

void ShowMapLogic::showMap() {
    notBuilt("ShowMapLogic::showMap");
}

void ShowMapLogic::startMap() {
    notBuilt("ShowMapLogic::startMap");
}

void ShowMapLogic::inEffect(const MaybeText&, const MaybeText&) {
    notBuilt("ShowMapLogic::inEffect");
}

}  // namespace quorin
