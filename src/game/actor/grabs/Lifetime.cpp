#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: taking another's place, splitting and disposal.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("turnGameSprite", &C::turnGameSprite)
                          .method("getSaveBufferCatchObj", &C::getSaveBufferCatchObj)
                          .method("setSaveBufferCatchObj", &C::setSaveBufferCatchObj)
                          .method("checkPosition", &C::checkPosition)
                          .field("sepLine", &C::sepLine);

}  // namespace

struct ZGameSprite::Lifetime : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::turnGameSprite(const Ref<ZGameSprite>& /*zg*/) {
    notBuilt("ZGameSprite::turnGameSprite");
}

Value ZGameSprite::getSaveBufferCatchObj() const {
    notBuilt("ZGameSprite::getSaveBufferCatchObj");
    return {};
}

void ZGameSprite::setSaveBufferCatchObj(const Value& /*buffer*/) {
    notBuilt("ZGameSprite::setSaveBufferCatchObj");
}

Value ZGameSprite::checkPosition(const Value& /*points*/) {
    notBuilt("ZGameSprite::checkPosition");
    return {};
}

void ZGameSprite::dispose() {
    notBuilt("ZGameSprite::dispose");
    if (isDispose()) return;

    disposeCore();
    disposeHealth();
    disposeHitState();
    disposeVoices();
    disposePresentation();
    disposeShadows();
    disposeCommands();
    disposeLanes();
    disposeSkills();
    disposeBuffers();
    disposeEffectClips();
    disposeSpawns();
    disposeDeath();
    disposeSetUp();
    disposeFrameStep();
    disposeLabels();
    disposePosition();
    disposeBoxes();
    disposeTarget();
    disposeAttacks();
    disposeBinding();
    disposeGrabs();
    disposeEffectStrings();
    disposeMoves();
    isSetWorld = false;
    ZGameClip::dispose();
}

}  // namespace quorin
