#include "game/world/ZWorld.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("stop", &C::stop)
                          .method("play", &C::play)
                          .method("addWorldDispose", &C::addWorldDispose)
                          .method("removeWorldDispose", &C::removeWorldDispose)
                          .field("isDispose", &C::isDispose)
                          .field("isStop", &C::isStop)
                          .method("dispose", &C::dispose);

}  // namespace

void ZWorld::stop() {
    notBuilt("ZWorld::stop");
}

void ZWorld::play() {
    notBuilt("ZWorld::play");
}

void ZWorld::dispose() {
    notBuilt("ZWorld::dispose");
    isDispose = true;
    if (instance == this) instance = nullptr;
    Sprite::dispose();
}

void ZWorld::addWorldDispose(const Ref<Object>&) {
    notBuilt("ZWorld::addWorldDispose");
}

void ZWorld::removeWorldDispose(const Ref<Object>&) {
    notBuilt("ZWorld::removeWorldDispose");
}

}  // namespace quorin
