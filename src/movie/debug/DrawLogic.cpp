#include "movie/debug/DrawLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<DrawLogic> DrawLogic::instance;

Ref<DrawLogic> DrawLogic::getInstance() {
    if (!instance) instance = make<DrawLogic>();
    return instance;
}

void DrawLogic::start() {
    notBuilt("DrawLogic::start");
}

void DrawLogic::serverdebug() {
    notBuilt("DrawLogic::serverdebug");
}

}  // namespace quorin
