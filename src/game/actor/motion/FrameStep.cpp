#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: the frame step.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("moveHandle", &C::moveHandle)
                          .method("enterFrameHandle", &C::enterFrameHandle)
                          .method("mcNameHandle", &C::mcNameHandle)
                          .property("rTimeScale", &C::rTimeScale)
                          .property("world", &C::world, &C::setWorld)
                          .method("setCurrLabelObj", &C::setCurrLabelObj)
                          .method("light", &C::light)
                          .method("flushLight", &C::flushLight)
                          .method("showDebugBuffer", &C::showDebugBuffer)
                          .staticField("moveID", &C::moveID)
                          .property("zml", [](C& actor) { return actor.zml; })
                          .field("isSetWorld", &C::isSetWorld)
                          .field("worldScale", &C::worldScale)
                          .field("scaleNum", &C::scaleNum)
                          .field("isAutoSkip", &C::isAutoSkip)
                          .field("parentFrame", &C::parentFrame)
                          .field("parentEnterFrameTime", &C::parentEnterFrameTime)
                          .field("actPassTime", &C::actPassTime)
                          .field("tweenObj", &C::tweenObj)
                          .field("moveYObj", &C::moveYObj)
                          .field("powerFrameObject", &C::powerFrameObject)
                          .field("aldObj", &C::aldObj)
                          .field("targetMovePoint", &C::targetMovePoint)
                          .field("isMovieTarget", &C::isMovieTarget)
                          .field("targetXLen", &C::targetXLen)
                          .field("targetYLen", &C::targetYLen)
                          .field("moveAddR", &C::moveAddR)
                          .field("delayPlayHoldMove", &C::delayPlayHoldMove)
                          .field("currSkill", &C::currSkill)
                          .property("fel", [](C& actor) { return actor.fel; })
                          .field("checkFireEffect", &C::checkFireEffect)
                          .field("topLight", &C::topLight);

}  // namespace

struct ZGameSprite::FrameStep : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::advanceTime(double time) {
    notBuilt("ZGameSprite::advanceTime");
    ZGameClip::advanceTime(time);
}

void ZGameSprite::moveHandle(const Value& /*move*/) {
    notBuilt("ZGameSprite::moveHandle");
}

void ZGameSprite::enterFrameHandle() {
    notBuilt("ZGameSprite::enterFrameHandle");
}

Ref<DisplayObject> ZGameSprite::mcNameHandle(const Ref<DisplayObject>& /*child*/, bool /*isMosterSet*/) {
    notBuilt("ZGameSprite::mcNameHandle");
    return {};
}

void ZGameSprite::setTimeScale(double scale) {
    notBuilt("ZGameSprite::setTimeScale");
    ZGameClip::setTimeScale(scale);
}

double ZGameSprite::rTimeScale() const {
    notBuilt("ZGameSprite::rTimeScale");
    return 0;
}

void ZGameSprite::setScale(double scale) {
    notBuilt("ZGameSprite::setScale");
    ZGameClip::setScale(scale);
}

Ref<ZWorld> ZGameSprite::world() const {
    notBuilt("ZGameSprite::world");
    return ZWorld::instance;
}

void ZGameSprite::setWorld(const Ref<ZWorld>& world) {
    notBuilt("ZGameSprite::setWorld");
    if (world) isSetWorld = true;
}

void ZGameSprite::setCurrLabelObj(const Value& /*record*/) {
    notBuilt("ZGameSprite::setCurrLabelObj");
}

void ZGameSprite::light() {
    notBuilt("ZGameSprite::light");
}

void ZGameSprite::flushLight() {
    notBuilt("ZGameSprite::flushLight");
}

void ZGameSprite::showDebugBuffer(const Ref<ZGameSprite>& /*target*/,
                                  const Ref<ZGameSprite>& /*attacker*/) const {
    notBuilt("ZGameSprite::showDebugBuffer");
}

void ZGameSprite::disposeFrameStep() {
    notBuilt("ZGameSprite::disposeFrameStep");
}

}  // namespace quorin
