#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: health and super armour, "bati".

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("modifyHP", &C::modifyHP)
                          .method("showEffectText", &C::showEffectText)
                          .method("showEffectTextByLib", &C::showEffectTextByLib)
                          .method("setBatiNum", &C::setBatiNum, {{}, true})
                          .method("recoveryBt", &C::recoveryBt)
                          .property("batiDecay", &C::batiDecay, &C::setBatiDecay)
                          .property("batiDisableNum", &C::batiDisableNum, &C::setBatiDisableNum)
                          .field("hp", &C::hp)
                          .field("maxHP", &C::maxHP)
                          .field("isNoDie", &C::isNoDie)
                          .field("hitDie", &C::hitDie)
                          .field("minHitNum", &C::minHitNum)
                          .field("maxHitNum", &C::maxHitNum)
                          .field("uaObj", &C::uaObj)
                          .field("hitColor", &C::hitColor)
                          .field("critHitColor", &C::critHitColor)
                          .property("btl", [](C& actor) { return actor.btl; })
                          .field("batiNum", &C::batiNum)
                          .field("maxBatiNum", &C::maxBatiNum)
                          .field("srcBtNum", &C::srcBtNum)
                          .field("isBtNoScaleNum", &C::isBtNoScaleNum);

}  // namespace

struct ZGameSprite::Health : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::modifyHP(double /*num*/, std::optional<Point> /*p*/, double /*armorNum*/,
                           const Value& /*attackObj*/, bool /*isOverflow*/) {
    notBuilt("ZGameSprite::modifyHP");
}

void ZGameSprite::showEffectText(std::string_view /*text*/) {
    notBuilt("ZGameSprite::showEffectText");
}

void ZGameSprite::showEffectTextByLib(const Value& /*libObj*/, std::string_view /*mcName*/,
                                      int /*moveType*/) {
    notBuilt("ZGameSprite::showEffectTextByLib");
}

void ZGameSprite::setBatiNum(double /*num*/, bool /*isRecover*/) {
    notBuilt("ZGameSprite::setBatiNum");
}

void ZGameSprite::recoveryBt() {
    notBuilt("ZGameSprite::recoveryBt");
}

void ZGameSprite::setBatiDecay(int /*percent*/) {
    notBuilt("ZGameSprite::setBatiDecay");
}

void ZGameSprite::setBatiDisableNum(int /*breaks*/) {
    notBuilt("ZGameSprite::setBatiDisableNum");
}

double ZGameSprite::batiCeiling() const {
    notBuilt("ZGameSprite::batiCeiling");
    return 0;
}

void ZGameSprite::disposeHealth() {
    notBuilt("ZGameSprite::disposeHealth");
}

}  // namespace quorin
