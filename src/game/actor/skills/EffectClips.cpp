#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: effect clips on the body, and kill effects.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("showEffect", &C::showEffect, {{}, "effect"})
                          .method("showEffectLib", &C::showEffectLib, {{}, {}, 1})
                          .method("showEffectByObj", &C::showEffectByObj)
                          .method("getEffectByName", &C::getEffectByName)
                          .method("disposeEffectByName", &C::disposeEffectByName);

}  // namespace

struct ZGameSprite::EffectClips : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::showEffect(std::string_view /*model*/, std::string_view /*dir*/, const Value& /*effect*/) {
    notBuilt("ZGameSprite::showEffect");
}

Ref<ZClip> ZGameSprite::showEffectLib(const Value& /*libObj*/, std::string_view /*mcName*/, double /*scale*/,
                                      double /*y*/, const Value& /*property*/, bool /*isCheckDir*/) {
    notBuilt("ZGameSprite::showEffectLib");
    return {};
}

void ZGameSprite::showEffectByObj(const Value& /*effect*/) {
    notBuilt("ZGameSprite::showEffectByObj");
}

Value ZGameSprite::getEffectByName(std::string_view /*effectName*/) const {
    notBuilt("ZGameSprite::getEffectByName");
    return {};
}

void ZGameSprite::disposeEffectByName(std::string_view /*effectName*/) {
    notBuilt("ZGameSprite::disposeEffectByName");
}

bool ZGameSprite::checkIsShowEffect(const Value& cfo) {
    notBuilt("ZGameSprite::checkIsShowEffect");
    return checkShowCon(cfo);
}

void ZGameSprite::firstAreaHandle() {
    notBuilt("ZGameSprite::firstAreaHandle");
}

void ZGameSprite::effectClipAreaHandle(const Ref<ZClip>& /*effect*/) {
    notBuilt("ZGameSprite::effectClipAreaHandle");
}

void ZGameSprite::killEffectHandle(const Value& /*kill*/) {
    notBuilt("ZGameSprite::killEffectHandle");
}

void ZGameSprite::disposeEffectClips() {
    notBuilt("ZGameSprite::disposeEffectClips");
}

}  // namespace quorin
