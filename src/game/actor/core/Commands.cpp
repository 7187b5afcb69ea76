#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: label sets and commands.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("forcePlayLabel", &C::forcePlayLabel)
                          .method("turnFrontLabel", &C::turnFrontLabel)
                          .method("autoReplaceFrontLabel", &C::autoReplaceFrontLabel)
                          .method("addDisableLabel", &C::addDisableLabel)
                          .method("removeDisableLabel", &C::removeDisableLabel)
                          .method("shoujian", &C::shoujian)
                          .method("finAct", &C::finAct)
                          .method("checkFinActArr", &C::checkFinActArr)
                          .method("cancelAll", &C::cancelAll)
                          .method("onFall", &C::onFall)
                          .method("hitGotoPlayLabel", &C::hitGotoPlayLabel)
                          .property("clickGotoLabel", &C::clickGotoLabel, &C::setClickGotoLabel)
                          .method("clickA", &C::clickA, {"keyA"})
                          .method("clickGoto", &C::clickGoto)
                          .property("lastAttackLabel", &C::lastAttackLabel)
                          .property("lastAttackFar", &C::lastAttackFar)
                          .field("dLabelCatch", &C::dLabelCatch)
                          .field("actArr", &C::actArr)
                          .field("actplayStart", &C::actplayStart)
                          .field("parentClick", &C::parentClick)
                          .field("clickAObj", &C::clickAObj);

}  // namespace

struct ZGameSprite::Commands : ActorFacet {
    using ActorFacet::ActorFacet;
};

Value ZGameSprite::forcePlayLabel(std::string /*label*/) {
    notBuilt("ZGameSprite::forcePlayLabel");
    return {};
}

void ZGameSprite::turnFrontLabel(std::string /*prefix*/) {
    notBuilt("ZGameSprite::turnFrontLabel");
}

void ZGameSprite::autoReplaceFrontLabel(std::string /*prefix*/) {
    notBuilt("ZGameSprite::autoReplaceFrontLabel");
}

std::string_view ZGameSprite::withoutFrontLabel(std::string_view /*label*/) const {
    notBuilt("ZGameSprite::withoutFrontLabel");
    return {};
}

std::optional<std::string_view> ZGameSprite::reversedLabel(std::string_view /*label*/) {
    notBuilt("ZGameSprite::reversedLabel");
    return {};
}

void ZGameSprite::addDisableLabel(std::string_view /*label*/) {
    notBuilt("ZGameSprite::addDisableLabel");
}

void ZGameSprite::removeDisableLabel(std::string_view /*label*/) {
    notBuilt("ZGameSprite::removeDisableLabel");
}

bool ZGameSprite::getIsExistLabel(Key label) const {
    notBuilt("ZGameSprite::getIsExistLabel");
    return ZGameClip::getIsExistLabel(label);
}

void ZGameSprite::shoujian() {
    notBuilt("ZGameSprite::shoujian");
}

void ZGameSprite::finAct() {
    notBuilt("ZGameSprite::finAct");
}

void ZGameSprite::checkFinActArr() {
    notBuilt("ZGameSprite::checkFinActArr");
}

void ZGameSprite::cancelAll() {
    notBuilt("ZGameSprite::cancelAll");
}

void ZGameSprite::onFall() {
    notBuilt("ZGameSprite::onFall");
}

void ZGameSprite::hitGotoPlayLabel(const Ref<ZGameSprite>& /*target*/, std::string /*label*/) {
    notBuilt("ZGameSprite::hitGotoPlayLabel");
}

std::string ZGameSprite::clickGotoLabel() const {
    notBuilt("ZGameSprite::clickGotoLabel");
    return {};
}

void ZGameSprite::setClickGotoLabel(std::string /*label*/) {
    notBuilt("ZGameSprite::setClickGotoLabel");
}

bool ZGameSprite::clickA(std::string_view /*key*/) {
    notBuilt("ZGameSprite::clickA");
    return false;
}

bool ZGameSprite::clickGoto(std::string_view /*key*/, std::string /*label*/) {
    notBuilt("ZGameSprite::clickGoto");
    return false;
}

MaybeText ZGameSprite::lastAttackLabel() const {
    notBuilt("ZGameSprite::lastAttackLabel");
    return {};
}

int ZGameSprite::lastAttackFar() const {
    notBuilt("ZGameSprite::lastAttackFar");
    return 0;
}

void ZGameSprite::disposeCommands() {
    notBuilt("ZGameSprite::disposeCommands");
}

}  // namespace quorin
