#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: buffers.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("execBufferByObj", &C::execBufferByObj)
                          .method("execBuffer", &C::execBuffer, {{}, true})
                          .method("checkBufferTimeout", &C::checkBufferTimeout)
                          .method("bufferHitFin", &C::bufferHitFin)
                          .method("clearBufferAction", &C::clearBufferAction)
                          .method("removeBuffer", &C::removeBuffer)
                          .method("recoverDefault", &C::recoverDefault)
                          .method("execEffect", &C::execEffect)
                          .method("addBufferObj", &C::addBufferObj)
                          .method("getBufferCatchObj", &C::getBufferCatchObj)
                          .method("bufferDispose", &C::bufferDispose)
                          .method("checkKeepProperty", &C::checkKeepProperty)
                          .method("addKeepProperty", &C::addKeepProperty)
                          .method("removeKeepProperty", &C::removeKeepProperty)
                          .field("bufferCatch", &C::bufferCatch)
                          .property("ebl", [](C& actor) { return actor.ebl; })
                          .field("srcGlobalEffect", &C::srcGlobalEffect)
                          .field("srcColorObj", &C::srcColorObj);

}  // namespace

struct ZGameSprite::Buffers : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::execBufferByObj(const Value& /*skill*/, const Ref<ZGameSprite>& /*target*/,
                                  bool /*isRestartCD*/, const Value& /*hit*/) {
    notBuilt("ZGameSprite::execBufferByObj");
}

void ZGameSprite::execBuffer(const Value& /*row*/, bool /*isClone*/) {
    notBuilt("ZGameSprite::execBuffer");
}

Ref<ExecBufferLogic> ZGameSprite::getExecBufferLogic() {
    notBuilt("ZGameSprite::getExecBufferLogic");
    return {};
}

void ZGameSprite::checkBufferTimeout() {
    notBuilt("ZGameSprite::checkBufferTimeout");
}

void ZGameSprite::bufferHitFin() {
    notBuilt("ZGameSprite::bufferHitFin");
}

void ZGameSprite::clearBufferAction(const Value& /*skillId*/) {
    notBuilt("ZGameSprite::clearBufferAction");
}

void ZGameSprite::removeBuffer(const Value& /*key*/) {
    notBuilt("ZGameSprite::removeBuffer");
}

void ZGameSprite::recoverDefault() {
    notBuilt("ZGameSprite::recoverDefault");
}

void ZGameSprite::execEffect(std::string_view /*params*/) {
    notBuilt("ZGameSprite::execEffect");
}

void ZGameSprite::hiddenGlobalEffect(std::string_view geName, bool isHidden) {
    notBuilt("ZGameSprite::hiddenGlobalEffect");
    ZGameClip::hiddenGlobalEffect(geName, isHidden);
}

void ZGameSprite::addBufferObj(const Value& /*row*/) {
    notBuilt("ZGameSprite::addBufferObj");
}

Ref<ZClip> ZGameSprite::bufferDispose(const Value& /*rowOrVar*/, bool /*isOver*/) {
    notBuilt("ZGameSprite::bufferDispose");
    return {};
}

bool ZGameSprite::checkKeepProperty(std::string_view /*property*/) const {
    notBuilt("ZGameSprite::checkKeepProperty");
    return false;
}

void ZGameSprite::addKeepProperty(std::string_view /*property*/) {
    notBuilt("ZGameSprite::addKeepProperty");
}

void ZGameSprite::removeKeepProperty(std::string_view /*property*/) {
    notBuilt("ZGameSprite::removeKeepProperty");
}

void ZGameSprite::execBufferById(std::string_view /*ids*/, std::string_view /*key*/,
                                 const Ref<ZGameSprite>& /*target*/, const Value& /*action*/,
                                 const Value& /*hit*/) {
    notBuilt("ZGameSprite::execBufferById");
}

void ZGameSprite::addBufferCatch(std::string_view /*key*/, const Value& /*row*/) {
    notBuilt("ZGameSprite::addBufferCatch");
}

void ZGameSprite::disposeBuffers() {
    notBuilt("ZGameSprite::disposeBuffers");
}

}  // namespace quorin
