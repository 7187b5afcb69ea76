#include "game/actor/ZGameSprite.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: spawned sprites and projectiles, "props".

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("propHandle", &C::propHandle)
                          .method("propLogic", &C::propLogic)
                          .method("setHitObject", &C::setHitObject)
                          .method("stopHit", &C::stopHit)
                          .method("propAttackLogic", &C::propAttackLogic)
                          .method("getPropById", &C::getPropById)
                          .method("resetTween", &C::resetTween)
                          .method("removeCatchTween", &C::removeCatchTween)
                          .method("delayScale", &C::delayScale, {{}, 100})
                          .method("delayOutHiddenDispose", &C::delayOutHiddenDispose, {{}, 100})
                          .method("delayInShow", &C::delayInShow, {100, 1, 0})
                          .method("checkShowCon", &C::checkShowCon)
                          .method("isPasting", &C::isPasting)
                          .field("prop_user", &C::prop_user)
                          .field("propTarget", &C::propTarget)
                          .field("propCFO", &C::propCFO)
                          .field("movieOnly", &C::movieOnly)
                          .field("hitObj", &C::hitObj)
                          .field("checkPoint", &C::checkPoint)
                          .field("delayDispose", &C::delayDispose);

}  // namespace

struct ZGameSprite::Spawns : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::propHandle(const Value& /*request*/) {
    notBuilt("ZGameSprite::propHandle");
}

void ZGameSprite::propLogic(const Ref<ZGameSprite>& /*prop*/, const Value& /*repeat*/) {
    notBuilt("ZGameSprite::propLogic");
}

void ZGameSprite::setHitObject(const Value& /*record*/) {
    notBuilt("ZGameSprite::setHitObject");
}

void ZGameSprite::propAttackLogic() {
    notBuilt("ZGameSprite::propAttackLogic");
}

Ref<ZGameSprite> ZGameSprite::getPropById(std::string_view /*propName*/) const {
    notBuilt("ZGameSprite::getPropById");
    return {};
}

void ZGameSprite::resetTween(std::string_view /*params*/) {
    notBuilt("ZGameSprite::resetTween");
}

void ZGameSprite::removeCatchTween(const Ref<Tween>& /*tween*/) {
    notBuilt("ZGameSprite::removeCatchTween");
}

void ZGameSprite::delayScale(double /*factor*/, double /*time*/) {
    notBuilt("ZGameSprite::delayScale");
}

void ZGameSprite::delayOutHiddenDispose(double /*delay*/, double /*time*/) {
    notBuilt("ZGameSprite::delayOutHiddenDispose");
}

void ZGameSprite::delayInShow(double /*time*/, double /*al*/, double /*delay*/) {
    notBuilt("ZGameSprite::delayInShow");
}

bool ZGameSprite::checkShowCon(const Value& /*record*/) {
    notBuilt("ZGameSprite::checkShowCon");
    return true;
}

bool ZGameSprite::isPasting() const {
    notBuilt("ZGameSprite::isPasting");
    return false;
}

void ZGameSprite::disposeSpawns() {
    notBuilt("ZGameSprite::disposeSpawns");
}

}  // namespace quorin
