#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: lanes and the world's areas.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .property("line", &C::line, &C::setLine)
                          .method("jumpLine", &C::jumpLine)
                          .method("jumpLineLogic", &C::jumpLineLogic)
                          .method("checkNoJumpLine", &C::checkNoJumpLine)
                          .method("checkWorldBorder", &C::checkWorldBorder, {{}, -1})
                          .method("checkIsInPass", &C::checkIsInPass)
                          .method("onAreaIn", &C::onAreaIn)
                          .method("checkWordIco", &C::checkWordIco)
                          .method("addOppsitMove", &C::addOppsitMove)
                          .field("defaultDepth", &C::defaultDepth)
                          .field("isJumpLineing", &C::isJumpLineing)
                          .field("isDelayJumpLine", &C::isDelayJumpLine)
                          .property("jll", [](C& actor) { return actor.jll; })
                          .field("isCheckWorldBorder", &C::isCheckWorldBorder);

}  // namespace

struct ZGameSprite::Lanes : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::setLine(int /*num*/) {
    notBuilt("ZGameSprite::setLine");
}

Ref<JumpLineLogic> ZGameSprite::getJumpLineLogic() {
    notBuilt("ZGameSprite::getJumpLineLogic");
    return {};
}

void ZGameSprite::jumpLine(bool /*force*/) {
    notBuilt("ZGameSprite::jumpLine");
}

void ZGameSprite::jumpLineLogic() {
    notBuilt("ZGameSprite::jumpLineLogic");
}

bool ZGameSprite::checkNoJumpLine() {
    notBuilt("ZGameSprite::checkNoJumpLine");
    return false;
}

double ZGameSprite::checkWorldBorder(const Value& /*co*/, double /*srcX*/) {
    notBuilt("ZGameSprite::checkWorldBorder");
    return 0;
}

bool ZGameSprite::checkIsInPass() const {
    notBuilt("ZGameSprite::checkIsInPass");
    return false;
}

void ZGameSprite::onAreaIn(const Value& /*border*/, bool /*isIn*/) {
    notBuilt("ZGameSprite::onAreaIn");
}

std::vector<Ref<ZGameSprite>> ZGameSprite::actorsIn(const Value& /*border*/) {
    notBuilt("ZGameSprite::actorsIn");
    return {};
}

void ZGameSprite::checkWordIco() {
    notBuilt("ZGameSprite::checkWordIco");
}

double ZGameSprite::addOppsitMove(double /*dx*/, const Ref<ZGameSprite>& /*checkUser*/,
                                  bool /*isLockBorder*/) {
    notBuilt("ZGameSprite::addOppsitMove");
    return 0;
}

void ZGameSprite::disposeLanes() {
    notBuilt("ZGameSprite::disposeLanes");
}

}  // namespace quorin
