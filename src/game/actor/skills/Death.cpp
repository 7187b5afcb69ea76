#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: death, revival and rewards.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("die", &C::die)
                          .method("fuhuo", &C::fuhuo, {true})
                          .method("revive", &C::revive, {true})
                          .method("apart", &C::apart, {0, 0})
                          .method("addApart", &C::addApart)
                          .method("dieShowProp", &C::dieShowProp)
                          .method("setPropArr", &C::setPropArr)
                          .method("addPropObj", &C::addPropObj)
                          .method("addPropItem", &C::addPropItem, {{}, 1, 1})
                          .method("showPropById", &C::showPropById)
                          .field("isDie", &C::isDie)
                          .field("isApart", &C::isApart)
                          .field("isShowfuing", &C::isShowfuing)
                          .field("propArr", &C::propArr)
                          .field("noShowProp", &C::noShowProp)
                          .field("isShowDieProp", &C::isShowDieProp)
                          .property("al", [](C& actor) { return actor.al; });

}  // namespace

struct ZGameSprite::Death : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::die() {
    notBuilt("ZGameSprite::die");
    isDie = true;
}

void ZGameSprite::fuhuo(bool /*isPlayLabel*/) {
    notBuilt("ZGameSprite::fuhuo");
}

void ZGameSprite::apart(double /*xp*/, double /*yp*/, int /*apartType*/) {
    notBuilt("ZGameSprite::apart");
}

void ZGameSprite::addApart(const Ref<DisplayObject>& /*d*/) {
    notBuilt("ZGameSprite::addApart");
}

void ZGameSprite::dieShowProp() {
    notBuilt("ZGameSprite::dieShowProp");
}

void ZGameSprite::setPropArr(const Value& /*drops*/) {
    notBuilt("ZGameSprite::setPropArr");
}

void ZGameSprite::addPropObj(const Value& /*drop*/) {
    notBuilt("ZGameSprite::addPropObj");
}

void ZGameSprite::addPropItem(const Value& /*pid*/, double /*num*/, int /*type*/) {
    notBuilt("ZGameSprite::addPropItem");
}

void ZGameSprite::showPropById(std::string_view /*ids*/) {
    notBuilt("ZGameSprite::showPropById");
}

void ZGameSprite::initPropArr() {
    notBuilt("ZGameSprite::initPropArr");
}

void ZGameSprite::disposeDeath() {
    notBuilt("ZGameSprite::disposeDeath");
}

}  // namespace quorin
