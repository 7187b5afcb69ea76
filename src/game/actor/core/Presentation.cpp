#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: tips, faces, bubbles and attached displays.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .property("followTipD", &C::followTipD)
                          .method("setFollowTipD", &C::setFollowTipD)
                          .method("showFace", &C::showFace)
                          .method("talkBubble", &C::talkBubble, {{}, 400})
                          .method("hiddenBubble", &C::hiddenBubble)
                          .property("isTalkShowing", &C::isTalkShowing)
                          .method("disposeTBL", &C::disposeTBL)
                          .method("isShowDaoguang", &C::isShowDaoguang)
                          .method("clearDaoguang", &C::clearDaoguang)
                          .field("talkObj", &C::talkObj)
                          .property("tbl", [](C& actor) { return actor.tbl; })
                          .field("faceZM", &C::faceZM)
                          .field("icoX", &C::icoX)
                          .field("icoY", &C::icoY)
                          .field("lightDisplayCatch", &C::lightDisplayCatch);

}  // namespace

struct ZGameSprite::Presentation : ActorFacet {
    using ActorFacet::ActorFacet;
};

Ref<DisplayObject> ZGameSprite::addChildAt(const Ref<DisplayObject>& child, int index) {
    notBuilt("ZGameSprite::addChildAt");
    return ZGameClip::addChildAt(child, index);
}

void ZGameSprite::setMissionObj(const Value& missionObj) {
    notBuilt("ZGameSprite::setMissionObj");
    ZGameClip::setMissionObj(missionObj);
}

void ZGameSprite::setFollowTipD(const Ref<ZClip>& /*tip*/) {
    notBuilt("ZGameSprite::setFollowTipD");
}

void ZGameSprite::showFace(std::string_view /*faceStr*/) {
    notBuilt("ZGameSprite::showFace");
}

void ZGameSprite::talkBubble(std::string_view /*cont*/, double /*maxW*/, const MaybeText& /*speaker*/,
                             bool /*isKeep*/, int /*p*/, double /*autoHiddenTime*/) {
    notBuilt("ZGameSprite::talkBubble");
}

void ZGameSprite::hiddenBubble() {
    notBuilt("ZGameSprite::hiddenBubble");
}

bool ZGameSprite::isTalkShowing() const {
    notBuilt("ZGameSprite::isTalkShowing");
    return false;
}

void ZGameSprite::disposeTBL() {
    notBuilt("ZGameSprite::disposeTBL");
}

bool ZGameSprite::isShowDaoguang() const {
    notBuilt("ZGameSprite::isShowDaoguang");
    return false;
}

void ZGameSprite::clearDaoguang() {
    notBuilt("ZGameSprite::clearDaoguang");
}

void ZGameSprite::nameListener(const Ref<DisplayObject>& d, double delay) {
    notBuilt("ZGameSprite::nameListener");
    ZGameClip::nameListener(d, delay);
}

void ZGameSprite::disposePresentation() {
    notBuilt("ZGameSprite::disposePresentation");
}

}  // namespace quorin
