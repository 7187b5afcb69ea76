#include "movie/debug/DrawLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<DrawLogic> DrawLogic::instance;

Ref<DrawLogic> DrawLogic::getInstance() {
    if (!instance) instance = make<DrawLogic>();
    return instance;
}

void DrawLogic::construct() {}

void DrawLogic::start() {
    notBuilt("DrawLogic::start");
}

void DrawLogic::addCheckArr(const Value&, const Function&) {
    notBuilt("DrawLogic::addCheckArr");
}

void DrawLogic::serverdebug() {
    notBuilt("DrawLogic::serverdebug");
}

void DrawLogic::showLabelTf(std::string_view, double) {
    notBuilt("DrawLogic::showLabelTf");
}

std::string DrawLogic::encrypt(std::string_view str, int) {
    notBuilt("DrawLogic::encrypt");
    return std::string(str);
}

}  // namespace quorin
