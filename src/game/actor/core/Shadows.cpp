#include "game/actor/ZGameSprite.h"
#include "platform/gpu/Texture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: snapshots, afterimages and shadows.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("getCurrShadowObj", &C::getCurrShadowObj)
                          .method("ghostStart", &C::ghostStart)
                          .method("ghostStop", &C::ghostStop)
                          .method("ghostInit", &C::ghostInit)
                          .property("shadowType", &C::shadowType, &C::setShadowType)
                          .property("shadowColor", &C::shadowColor, &C::setShadowColor)
                          .property("shadowT", &C::shadowT, &C::setShadowT)
                          .method("getShadowObj", &C::getShadowObj)
                          .method("flushShadowImg", &C::flushShadowImg)
                          .method("flushShadowPosition", &C::flushShadowPosition)
                          .method("flushShadowLight", &C::flushShadowLight)
                          .field("isStopGhost", &C::isStopGhost)
                          .field("effectGhost", &C::effectGhost)
                          .field("ghostAl", &C::ghostAl)
                          .field("ghostInterval", &C::ghostInterval)
                          .field("ghostBlend", &C::ghostBlend)
                          .field("ghostColor", &C::ghostColor)
                          .field("ghostObj", &C::ghostObj)
                          .field("shadow", &C::shadow)
                          .property("shadowImg", [](C& actor) { return actor.shadowImg; })
                          .field("shadowWScale", &C::shadowWScale)
                          .field("shadowImgY", &C::shadowImgY)
                          .field("defShadowAL", &C::defShadowAL)
                          .property("sl", [](C& actor) { return actor.sl; })
                          .field("siObj", &C::siObj);

}  // namespace

struct ZGameSprite::Shadows : ActorFacet {
    using ActorFacet::ActorFacet;
};

Value ZGameSprite::getCurrShadowObj(double /*s*/, bool /*isGetEffect*/) {
    notBuilt("ZGameSprite::getCurrShadowObj");
    return {};
}

void ZGameSprite::ghostStart(const Value& /*o*/) {
    notBuilt("ZGameSprite::ghostStart");
}

void ZGameSprite::ghostStop() {
    notBuilt("ZGameSprite::ghostStop");
}

void ZGameSprite::ghostInit() {
    notBuilt("ZGameSprite::ghostInit");
}

void ZGameSprite::setVisible(bool visible) {
    notBuilt("ZGameSprite::setVisible");
    ZGameClip::setVisible(visible);
}

void ZGameSprite::setShadowType(int /*type*/) {
    notBuilt("ZGameSprite::setShadowType");
}

void ZGameSprite::setShadowColor(double /*color*/) {
    notBuilt("ZGameSprite::setShadowColor");
}

void ZGameSprite::setShadowT(const Ref<Texture>& /*texture*/) {
    notBuilt("ZGameSprite::setShadowT");
}

void ZGameSprite::flushShadowImg() {
    notBuilt("ZGameSprite::flushShadowImg");
}

void ZGameSprite::flushShadowPosition() {
    notBuilt("ZGameSprite::flushShadowPosition");
}

void ZGameSprite::flushShadowLight() {
    notBuilt("ZGameSprite::flushShadowLight");
}

bool ZGameSprite::setShadowWidth(double /*width*/) {
    notBuilt("ZGameSprite::setShadowWidth");
    return false;
}

void ZGameSprite::disposeShadowImg() {
    notBuilt("ZGameSprite::disposeShadowImg");
}

void ZGameSprite::addGhost() {
    notBuilt("ZGameSprite::addGhost");
}

void ZGameSprite::disposeShadows() {
    notBuilt("ZGameSprite::disposeShadows");
}

}  // namespace quorin
