#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: hit state, evasion and hit counts.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .staticFunction("checkIsUnderAttack", &C::checkIsUnderAttack)
                          .property("isUnderAttack", &C::isUnderAttack, &C::setIsUnderAttack)
                          .property("hitStop", &C::hitStop, &C::setHitStop)
                          .property("isBufferRigidBody", &C::isBufferRigidBody)
                          .property("isNoUnderAttack", &C::isNoUnderAttack, &C::setIsNoUnderAttack)
                          .property("forceNoUnderAttack", &C::forceNoUnderAttack, &C::setForceNoUnderAttack)
                          .method("noUnderAttackFin", &C::noUnderAttackFin)
                          .method("timeoutEvadeFin", &C::timeoutEvadeFin)
                          .method("addUnderAttackListener", &C::addUnderAttackListener)
                          .method("removeUnderAttackListener", &C::removeUnderAttackListener)
                          .method("addHitNum", &C::addHitNum)
                          .method("addAttackHitNum", &C::addAttackHitNum)
                          .method("clearHitNum", &C::clearHitNum)
                          .method("clearAttackHitNum", &C::clearAttackHitNum)
                          .property("currHited", &C::currHited, &C::setCurrHited)
                          .method("backHited", &C::backHited)
                          .property("isCurrHited", &C::isCurrHited)
                          .method("getWeightBl", &C::getWeightBl)
                          .property("crazy", &C::crazy, &C::setCrazy)
                          .property("isSilent", &C::isSilent, &C::setIsSilent)
                          .field("isRigidBody", &C::isRigidBody)
                          .field("isForceRighdBody", &C::isForceRighdBody)
                          .field("defaultRigidBody", &C::defaultRigidBody)
                          .field("forceWeak", &C::forceWeak)
                          .field("ignoreRigidBody", &C::ignoreRigidBody)
                          .field("randHitNoRighdBody", &C::randHitNoRighdBody)
                          .field("isNoEvade", &C::isNoEvade)
                          .field("underAttackTime", &C::underAttackTime)
                          .field("currType", &C::currType)
                          .field("isXuanyuning", &C::isXuanyuning)
                          .field("tandaoRand", &C::tandaoRand)
                          .field("pTandaoCatch", &C::pTandaoCatch)
                          .field("isNoHitIndex", &C::isNoHitIndex)
                          .field("isNoHitTurnDirect", &C::isNoHitTurnDirect)
                          .field("delayHitPlay", &C::delayHitPlay)
                          .field("onHitTime", &C::onHitTime)
                          .field("onHitHostTime", &C::onHitHostTime)
                          .field("isHON", &C::isHON)
                          .field("honpl", &C::honpl)
                          .field("setStopObj", &C::setStopObj)
                          .property("hel", [](C& actor) { return actor.hel; })
                          .field("defaultHitEffect", &C::defaultHitEffect)
                          .field("srcGroup", &C::srcGroup)
                          .field("dieNum", &C::dieNum)
                          .field("isShowUnderAttackHitNum", &C::isShowUnderAttackHitNum)
                          .field("hitNum", &C::hitNum)
                          .field("attackHitNum", &C::attackHitNum)
                          .field("hitNumCatch", &C::hitNumCatch)
                          .field("attackHitNumCatch", &C::attackHitNumCatch)
                          .field("lastAttackGS", &C::lastAttackGS)
                          .field("lastAttackHO", &C::lastAttackHO)
                          .field("lastAttackTime", &C::lastAttackTime)
                          .field("attackGS", &C::attackGS)
                          .field("lastUnderAttackGS", &C::lastUnderAttackGS)
                          .field("lastUnderAttackUO", &C::lastUnderAttackUO);

}  // namespace

struct ZGameSprite::HitState : ActorFacet {
    using ActorFacet::ActorFacet;
};

bool ZGameSprite::checkIsUnderAttack(std::string_view /*label*/) {
    notBuilt("ZGameSprite::checkIsUnderAttack");
    return false;
}

void ZGameSprite::setIsUnderAttack(bool /*isUnder*/) {
    notBuilt("ZGameSprite::setIsUnderAttack");
}

void ZGameSprite::setHitStop(bool /*isFrozen*/) {
    notBuilt("ZGameSprite::setHitStop");
}

bool ZGameSprite::isBufferRigidBody() const {
    notBuilt("ZGameSprite::isBufferRigidBody");
    return false;
}

void ZGameSprite::setIsNoUnderAttack(bool /*isUntouchable*/) {
    notBuilt("ZGameSprite::setIsNoUnderAttack");
}

void ZGameSprite::setForceNoUnderAttack(bool /*isForced*/) {
    notBuilt("ZGameSprite::setForceNoUnderAttack");
}

void ZGameSprite::noUnderAttackFin() {
    notBuilt("ZGameSprite::noUnderAttackFin");
}

void ZGameSprite::timeoutEvadeFin() {
    notBuilt("ZGameSprite::timeoutEvadeFin");
}

void ZGameSprite::addUnderAttackListener(const Function& /*fun*/) {
    notBuilt("ZGameSprite::addUnderAttackListener");
}

void ZGameSprite::removeUnderAttackListener(const Function& /*fun*/) {
    notBuilt("ZGameSprite::removeUnderAttackListener");
}

Value ZGameSprite::addHitNum(const Ref<ZGameSprite>& /*attacker*/, const Value& /*hit*/) {
    notBuilt("ZGameSprite::addHitNum");
    return {};
}

Value ZGameSprite::addAttackHitNum(const Ref<ZGameSprite>& /*target*/, const Value& /*hit*/) {
    notBuilt("ZGameSprite::addAttackHitNum");
    return {};
}

void ZGameSprite::clearHitNum() {
    notBuilt("ZGameSprite::clearHitNum");
}

void ZGameSprite::clearAttackHitNum() {
    notBuilt("ZGameSprite::clearAttackHitNum");
}

void ZGameSprite::setCurrHited(const Ref<ZGameSprite>& /*target*/) {
    notBuilt("ZGameSprite::setCurrHited");
}

void ZGameSprite::backHited() {
    notBuilt("ZGameSprite::backHited");
}

bool ZGameSprite::isCurrHited() const {
    notBuilt("ZGameSprite::isCurrHited");
    return false;
}

double ZGameSprite::getWeightBl(const Ref<ZGameSprite>& /*other*/) const {
    notBuilt("ZGameSprite::getWeightBl");
    return 0;
}

void ZGameSprite::setCrazy(bool /*isCrazy*/) {
    notBuilt("ZGameSprite::setCrazy");
}

void ZGameSprite::setIsSilent(bool /*isSilent*/) {
    notBuilt("ZGameSprite::setIsSilent");
}

void ZGameSprite::underAttackHandle(const Value& /*hit*/) {
    notBuilt("ZGameSprite::underAttackHandle");
}

void ZGameSprite::disposeHitState() {
    notBuilt("ZGameSprite::disposeHitState");
}

}  // namespace quorin
