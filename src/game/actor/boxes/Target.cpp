#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: the target's side of a hit.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .property("group", &C::group, &C::setGroup)
                          .method("checkHit", &C::checkHit, {{}, {}, {}, {}, {}, {}, {}, {}, true})
                          .method("checkHitOnly", &C::checkHitOnly)
                          .method("checkHitArea", &C::checkHitArea)
                          .method("hitLogic", &C::hitLogic)
                          .method("showOtherUnderAttackEffect", &C::showOtherUnderAttackEffect)
                          .method("underAttack", &C::underAttack)
                          .staticFunction("checkIsFangyu", &C::checkIsFangyu)
                          .method("checkHitedObject", &C::checkHitedObject)
                          .method("propTurnBack", &C::propTurnBack)
                          .method("pushHitGS", &C::pushHitGS)
                          .field("hitGSArr", &C::hitGSArr)
                          .field("turnBackZGS", &C::turnBackZGS)
                          .field("isUgoto", &C::isUgoto);

}  // namespace

struct ZGameSprite::Target : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::setGroup(std::string group) {
    notBuilt("ZGameSprite::setGroup");
    group_ = std::move(group);
}

Value ZGameSprite::checkHit(double /*x*/, double /*y*/, double /*x2*/, double /*y2*/, const Value& /*h_o*/,
                            const Ref<ZGameSprite>& /*gs*/, bool /*isPoint*/, int /*hitsSoFar*/,
                            bool /*isCheckGSDir*/, bool /*isNoHitCheck*/) {
    notBuilt("ZGameSprite::checkHit");
    return {};
}

bool ZGameSprite::checkHitOnly(double /*x*/, double /*y*/, double /*x2*/, double /*y2*/, const Value& /*h_o*/,
                               const Ref<ZGameSprite>& /*gs*/) {
    notBuilt("ZGameSprite::checkHitOnly");
    return false;
}

Value ZGameSprite::checkHitArea(double /*x*/, double /*y*/, double /*x2*/, double /*y2*/,
                                const Value& /*h_o*/, const Ref<ZGameSprite>& /*gs*/) {
    notBuilt("ZGameSprite::checkHitArea");
    return {};
}

void ZGameSprite::showOtherUnderAttackEffect(double /*x*/, double /*y*/, const Value& /*h_o*/) {
    notBuilt("ZGameSprite::showOtherUnderAttackEffect");
}

void ZGameSprite::underAttack(const Value& /*hit*/, const Value& /*arr*/, const Ref<ZGameSprite>& /*gs*/) {
    notBuilt("ZGameSprite::underAttack");
}

bool ZGameSprite::checkIsFangyu(const Value& /*h_o*/, const Value& /*u_o*/) {
    notBuilt("ZGameSprite::checkIsFangyu");
    return false;
}

bool ZGameSprite::checkHitedObject(const Value& /*u_o*/, const Value& /*h_o*/, const Ref<ZGameSprite>& /*gs*/,
                                   int /*hitsSoFar*/) {
    notBuilt("ZGameSprite::checkHitedObject");
    return false;
}

void ZGameSprite::propTurnBack(const Ref<ZGameSprite>& /*gs*/) {
    notBuilt("ZGameSprite::propTurnBack");
}

void ZGameSprite::pushHitGS(const Ref<ZGameSprite>& /*gs*/) {
    notBuilt("ZGameSprite::pushHitGS");
}

void ZGameSprite::disposeTarget() {
    notBuilt("ZGameSprite::disposeTarget");
}

}  // namespace quorin
