#include "game/world/ZWorld.h"

#include "movie/clip/ZClip.h"
#include "platform/gpu/Texture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("checkLightShadow", &C::checkLightShadow)
                          .method("flushShadowPosition", &C::flushShadowPosition, {nullptr, 10})
                          .method("getLightShadowById", &C::getLightShadowById)
                          .method("removeLightShadow", &C::removeLightShadow)
                          .method("setShadowTexture", &C::setShadowTexture)
                          .method("flushShadows", &C::flushShadows, {0})
                          .field("lightShadowV", &C::lightShadowV)
                          .field("shadowT", &C::shadowT)
                          .field("shadowT2", &C::shadowT2);

}  // namespace

void ZWorld::checkLightShadow(const Ref<ZClip>&) {
    notBuilt("ZWorld::checkLightShadow");
}

void ZWorld::flushShadowPosition(const Value&, double) {
    notBuilt("ZWorld::flushShadowPosition");
}

Value ZWorld::getLightShadowById(const Value&) const {
    notBuilt("ZWorld::getLightShadowById");
    return nullptr;
}

void ZWorld::removeLightShadow(const Value&) {
    notBuilt("ZWorld::removeLightShadow");
}

void ZWorld::setShadowTexture(const Ref<Texture>&, const Ref<Texture>&) {
    notBuilt("ZWorld::setShadowTexture");
}

void ZWorld::flushShadows(double) {
    notBuilt("ZWorld::flushShadows");
}

}  // namespace quorin
