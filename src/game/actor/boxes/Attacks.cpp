#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: the attacker's side of a hit.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("execAreas", &C::execAreas)
                          .method("checkAld", &C::checkAld, {0})
                          .method("isCheckHitCD", &C::isCheckHitCD)
                          .method("delayOnHitCheck", &C::delayOnHitCheck)
                          .property("cameraX", &C::cameraX)
                          .property("cameraY", &C::cameraY)
                          .method("cameraScale", &C::cameraScale, {{}, 0.05, 0.2})
                          .method("cameraOut", &C::cameraOut)
                          .staticField("checkAreaMinTime", &C::checkAreaMinTime)
                          .field("onHitObj", &C::onHitObj)
                          .field("checkHitPointTime", &C::checkHitPointTime);

}  // namespace

struct ZGameSprite::Attacks : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::execAreas(bool /*isForce*/) {
    notBuilt("ZGameSprite::execAreas");
}

void ZGameSprite::checkAld(double /*checkTime*/) {
    notBuilt("ZGameSprite::checkAld");
}

void ZGameSprite::clearPassHit() {
    notBuilt("ZGameSprite::clearPassHit");
}

void ZGameSprite::cancelAld() {
    notBuilt("ZGameSprite::cancelAld");
}

bool ZGameSprite::isCheckHitCD(const Value& /*onHit*/) {
    notBuilt("ZGameSprite::isCheckHitCD");
    return false;
}

void ZGameSprite::delayOnHitCheck(int /*type*/) {
    notBuilt("ZGameSprite::delayOnHitCheck");
}

void ZGameSprite::cameraScale(double /*scale*/, double /*time*/, double /*moveTime*/) {
    notBuilt("ZGameSprite::cameraScale");
}

void ZGameSprite::cameraOut() {
    notBuilt("ZGameSprite::cameraOut");
}

void ZGameSprite::disposeAttacks() {
    notBuilt("ZGameSprite::disposeAttacks");
}

}  // namespace quorin
