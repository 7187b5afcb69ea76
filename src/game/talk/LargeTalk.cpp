#include "game/talk/LargeTalk.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<LargeTalk> LargeTalk::instance;

Ref<LargeTalk> LargeTalk::getInstance() {
    if (!instance) instance = make<LargeTalk>();
    return instance;
}

void LargeTalk::show(const Value&, const Value&, const Function&, int) {
    notBuilt("LargeTalk::show");
}

void LargeTalk::showText(std::string_view) {
    notBuilt("LargeTalk::showText");
}

void LargeTalk::showMask() {
    notBuilt("LargeTalk::showMask");
}

void LargeTalk::hiddenMask() {
    notBuilt("LargeTalk::hiddenMask");
}

void LargeTalk::close() {
    notBuilt("LargeTalk::close");
}

}  // namespace quorin
