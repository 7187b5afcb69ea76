#include "game/world/ZWorld.h"

#include "platform/input/Touch.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("touchHandle", &C::touchHandle)
                          .method("setTouchPoint", &C::setTouchPoint, {{}, {}, 0, false})
                          .method("addTouchDisplay", &C::addTouchDisplay, {{}, {}, nullptr})
                          .method("removeTouchDisplay", &C::removeTouchDisplay)
                          .method("getTouchDisplay", &C::getTouchDisplay)
                          .method("touchDisplayFun", &C::touchDisplayFun)
                          .method("touchDisplayCheck", &C::touchDisplayCheck)
                          .method("checkIco", &C::checkIco)
                          .field("checkTouch", &C::checkTouch)
                          .field("isTouchIn", &C::isTouchIn)
                          .field("isTouchEventIn", &C::isTouchEventIn);

}  // namespace

bool ZWorld::touchHandle(const Ref<TouchEvent>&) {
    notBuilt("ZWorld::touchHandle");
    return false;
}

bool ZWorld::setTouchPoint(Point, Point, int, bool) {
    notBuilt("ZWorld::setTouchPoint");
    return false;
}

void ZWorld::addTouchDisplay(const Ref<DisplayObject>&, const Function&, const Value&) {
    notBuilt("ZWorld::addTouchDisplay");
}

void ZWorld::removeTouchDisplay(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::removeTouchDisplay");
}

Value ZWorld::getTouchDisplay(const Ref<DisplayObject>&) const {
    notBuilt("ZWorld::getTouchDisplay");
    return nullptr;
}

bool ZWorld::touchDisplayFun(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::touchDisplayFun");
    return false;
}

void ZWorld::touchDisplayCheck() {
    notBuilt("ZWorld::touchDisplayCheck");
}

void ZWorld::checkIco(const Value&, double) {
    notBuilt("ZWorld::checkIco");
}

}  // namespace quorin
