#include "logic/story/TouchMask.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

using C = TouchMask;

const auto kClass = defineClass<C, DisplayObject>("logic.TouchMask")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .method("show", &C::show, {{}, {}, kNaN, kNaN, {}})
                        .field("showID", &C::showID);

}  // namespace

Ref<TouchMask> TouchMask::instance;

Ref<TouchMask> TouchMask::getInstance() {
    return Util::managedInstance(instance);
}

void TouchMask::construct() {
    notBuilt("TouchMask::construct");
}

void TouchMask::show(const Function&, const Value&, double, double, const Value&) {
    notBuilt("TouchMask::show");
}

void TouchMask::dispose() {
    Util::releaseInstance(instance, this);
    Quad::dispose();
}

}  // namespace quorin
