#include "ui/ButtonLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ButtonLogic::formatButtonLogic(const Ref<DisplayObject>&) {
    notBuilt("ButtonLogic::formatButtonLogic");
}

void ButtonLogic::init() {
    notBuilt("ButtonLogic::init");
}

}  // namespace quorin
