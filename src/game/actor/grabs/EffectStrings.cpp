#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: effect and spawn texts, and effects beside the actor.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("showEffectByString", &C::showEffectByString)
                          .method("playEffectByStr", &C::playEffectByStr)
                          .method("addEffect", &C::addEffect)
                          .method("removeEffect", &C::removeEffect);

}  // namespace

struct ZGameSprite::EffectStrings : ActorFacet {
    using ActorFacet::ActorFacet;
};

Value ZGameSprite::showEffectByString(std::string_view /*dape*/, int /*playType*/,
                                      const Ref<ZGameSprite>& /*gs*/, const Value& /*ho*/,
                                      const Ref<ZClip>& /*zm*/) {
    notBuilt("ZGameSprite::showEffectByString");
    return {};
}

void ZGameSprite::playEffectByStr(std::string_view /*str*/, const Ref<ZGameSprite>& /*gs*/,
                                  const Value& /*h_o*/, bool /*isDelay*/, const Value& /*pobj*/) {
    notBuilt("ZGameSprite::playEffectByStr");
}

void ZGameSprite::addEffect(const Ref<ZClip>& /*zm*/, bool /*isBehind*/, const Value& /*o*/) {
    notBuilt("ZGameSprite::addEffect");
}

void ZGameSprite::removeEffect(const Ref<ZClip>& /*zm*/) {
    notBuilt("ZGameSprite::removeEffect");
}

void ZGameSprite::flushBindDisplay() {
    notBuilt("ZGameSprite::flushBindDisplay");
    ZGameClip::flushBindDisplay();
}

void ZGameSprite::propKeepHandle(const Value& /*keep*/) {
    notBuilt("ZGameSprite::propKeepHandle");
}

void ZGameSprite::addEffectFloorFun(const Ref<DisplayObject>& /*d*/) {
    notBuilt("ZGameSprite::addEffectFloorFun");
}

void ZGameSprite::disposeEffectStrings() {
    notBuilt("ZGameSprite::disposeEffectStrings");
}

}  // namespace quorin
