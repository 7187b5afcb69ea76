#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: grabs, "past".

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("past", &C::past)
                          .method("cancelPast", &C::cancelPast, {true})
                          .method("cancelPastFun", &C::cancelPastFun)
                          .property("p_zgs", &C::p_zgs, &C::setP_zgs)
                          .method("addPast", &C::addPast)
                          .method("removePast", &C::removePast)
                          .method("pastNum", &C::pastNum)
                          .method("pastEnable", &C::pastEnable)
                          .method("flushPastPosition", &C::flushPastPosition, {10})
                          .method("flushThisPastPosition", &C::flushThisPastPosition)
                          .method("getARObj", &C::getARObj)
                          .method("pastMoveTo", &C::pastMoveTo, {{}, {}, {}, {}, 1, "被吸中"})
                          .field("pastArr", &C::pastArr)
                          .field("pastTime", &C::pastTime)
                          .field("pastIndex", &C::pastIndex)
                          .field("pastObj", &C::pastObj)
                          .field("pzm", &C::pzm)
                          .field("pastLabel", &C::pastLabel)
                          .field("isPastMoveLabel", &C::isPastMoveLabel)
                          .field("isCancelPast", &C::isCancelPast);

}  // namespace

struct ZGameSprite::Grabs : ActorFacet {
    using ActorFacet::ActorFacet;
};

bool ZGameSprite::past(const Value& /*box*/, const Ref<ZGameSprite>& /*grabber*/) {
    notBuilt("ZGameSprite::past");
    return false;
}

void ZGameSprite::cancelPast(bool /*isRealCancel*/) {
    notBuilt("ZGameSprite::cancelPast");
}

void ZGameSprite::cancelPastFun() {
    notBuilt("ZGameSprite::cancelPastFun");
}

void ZGameSprite::setP_zgs(const Ref<ZGameSprite>& grabber) {
    notBuilt("ZGameSprite::setP_zgs");
    p_zgs_ = grabber;
}

void ZGameSprite::addPast(const Ref<ZGameSprite>& /*gs*/) {
    notBuilt("ZGameSprite::addPast");
}

void ZGameSprite::removePast(const Ref<ZGameSprite>& /*gs*/) {
    notBuilt("ZGameSprite::removePast");
}

bool ZGameSprite::pastEnable(const Ref<ZGameSprite>& /*ug*/, double /*num*/) const {
    notBuilt("ZGameSprite::pastEnable");
    return false;
}

void ZGameSprite::flushPastPosition(double /*delay*/) {
    notBuilt("ZGameSprite::flushPastPosition");
}

void ZGameSprite::flushThisPastPosition() {
    notBuilt("ZGameSprite::flushThisPastPosition");
}

Value ZGameSprite::getARObj(const Value& /*ar*/) const {
    notBuilt("ZGameSprite::getARObj");
    return {};
}

bool ZGameSprite::pastMoveTo(std::string_view /*pointID*/, double /*time*/, const Ref<ZGameSprite>& /*zg*/,
                             const Function& /*finRet*/, int /*uPositionType*/, std::string /*label*/) {
    notBuilt("ZGameSprite::pastMoveTo");
    return false;
}

void ZGameSprite::disposeGrabs() {
    notBuilt("ZGameSprite::disposeGrabs");
}

}  // namespace quorin
