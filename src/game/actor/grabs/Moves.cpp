#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: teleports, pushes and other small moves.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("magicMove", &C::magicMove, {{}, -1})
                          .method("setPowerModify", &C::setPowerModify, {{}, {}, 0, 0})
                          .method("formatCopyPosition", &C::formatCopyPosition)
                          .method("addChildAtEnd", &C::addChildAtEnd)
                          .method("addToFloor", &C::addToFloor)
                          .property("srcJscale", &C::srcJscale)
                          .method("turnDirToTarget", &C::turnDirToTarget)
                          .method("setDefaultWait", &C::setDefaultWait)
                          .method("execSoFun", &C::execSoFun, {{}, true})
                          .property("wm", [](C& actor) { return actor.wm; })
                          .field("parentMagicMoveTime", &C::parentMagicMoveTime)
                          .field("minGotoI", &C::minGotoI);

}  // namespace

struct ZGameSprite::Moves : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::setX(double x) {
    notBuilt("ZGameSprite::setX");
    ZGameClip::setX(x);
}

void ZGameSprite::gotoPlay2(int frame) {
    notBuilt("ZGameSprite::gotoPlay2");
    ZGameClip::gotoPlay2(frame);
}

bool ZGameSprite::magicMove(double /*x*/, int /*line*/, const Function& /*finRet*/, int /*type*/) {
    notBuilt("ZGameSprite::magicMove");
    return false;
}

void ZGameSprite::setPowerModify(double /*x*/, double /*y*/, double /*ax*/, double /*ay*/, double /*gravity*/,
                                 double /*force*/) {
    notBuilt("ZGameSprite::setPowerModify");
}

void ZGameSprite::formatCopyPosition(const Ref<ZGameSprite>& /*copy*/, const Ref<DisplayObject>& /*d*/) {
    notBuilt("ZGameSprite::formatCopyPosition");
}

void ZGameSprite::addChildAtEnd(const Ref<DisplayObject>& /*d*/) {
    notBuilt("ZGameSprite::addChildAtEnd");
}

void ZGameSprite::addToFloor() {
    notBuilt("ZGameSprite::addToFloor");
}

double ZGameSprite::srcJscale() const {
    notBuilt("ZGameSprite::srcJscale");
    return 0;
}

void ZGameSprite::turnDirToTarget() {
    notBuilt("ZGameSprite::turnDirToTarget");
}

void ZGameSprite::setDefaultWait(std::string /*label*/) {
    notBuilt("ZGameSprite::setDefaultWait");
}

bool ZGameSprite::execSoFun(const Value& /*so*/, bool /*isCheckDelay*/) {
    notBuilt("ZGameSprite::execSoFun");
    return false;
}

void ZGameSprite::gotoEndLabelHandle() {
    notBuilt("ZGameSprite::gotoEndLabelHandle");
}

void ZGameSprite::disposeMoves() {
    notBuilt("ZGameSprite::disposeMoves");
}

}  // namespace quorin
