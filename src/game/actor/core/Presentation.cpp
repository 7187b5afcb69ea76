/*
 * Gives an actor a mission tip, a face or a speech bubble, and keeps its attached effects in order
 * among its frame layers. The tip follows the actor through the move event and hands touches on to
 * the scene as touches of the actor. Talk enters through talkBubble, which opens a bubble or, for
 * a line with the face prefix, loads a face; whichever comes up puts the other away. Tips and
 * faces may arrive late, by timer or load callback, so showMissionTip and faceLoaded first check
 * that the actor is not disposed.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/ui/IcoZClip.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Hooks.h"

// What an actor shows besides its frames: the mission tip, faces, speech bubbles and attached effects.

namespace quorin {
namespace {

using C = ZGameSprite;

/// A line of talk that begins so names a face.
constexpr std::string_view kFacePrefix = "表情:";
constexpr double kTipRetryMs = 10;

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

    // Unhooks itself, then has a timer call showMissionTip again. That call looks at
    // isGetWorkering afresh, so it may wait for another round.
    void framesReadyHandle();
    void showMissionTip();
    void placeTip() const;
    void tipTouched() const;
    void dropTip();
    void faceLoaded(const Value& lib) const;
    void dropFace() const;

    // The pending retry of the mission tip, kept so that disposePresentation can cancel it.
    int tipTimeout = 0;
};

// The clip puts its layers in by index, which would bury or uncover the effects.
Ref<DisplayObject> ZGameSprite::addChildAt(const Ref<DisplayObject>& child, int index) {
    const auto added = ZGameClip::addChildAt(child, index);

    // Collected before anything moves, since setChildIndex shifts the children that a loop by
    // index would still have to visit.
    std::vector<Ref<DisplayObject>> effects;
    for (int i = 0; i < numChildren(); ++i)
        if (const auto other = getChildAt(i); other->name == kAttachedEffectName) effects.push_back(other);

    // Back effects take the indices 0, 1 and so on, and the others go to the top, both in their
    // present order. With a back effect A, a front effect F and a new layer L, the children A, F,
    // L become A, L, F.
    int behind = 0;
    for (const auto& effect : effects) {
        const auto clip = effect.as<ZClip>();
        setChildIndex(effect, clip && clip->obj.opt("back") ? behind++ : numChildren() - 1);
    }
    return added;
}

// The mission tip.

void ZGameSprite::setMissionObj(const Value& missionObj) {
    ZGameClip::setMissionObj(missionObj);
    // Follows the base call because showMissionTip reads missionObj() to decide whether a tip is
    // due.
    presentation_->showMissionTip();
}

void ZGameSprite::Presentation::showMissionTip() {
    if (actor.isDispose()) return;
    if (actor.isGetWorkering)
        return actor.addEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&Presentation::framesReadyHandle));

    // The old tip goes before the name is checked, so a mission without a name leaves the actor
    // with no tip.
    dropTip();
    if (actor.missionObj().opt("name").str().empty()) return;

    actor.setFollowTipD(make<IcoZClip>("effect", "mission2", ClipOptions{.set_libScale = kNaN}));
}

void ZGameSprite::Presentation::framesReadyHandle() {
    actor.removeEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&Presentation::framesReadyHandle));
    tipTimeout = ZSetTimeout::setTimeout(bind(&Presentation::showMissionTip), kTipRetryMs);
}

// A null tip is only recorded here; dropTip is what unhooks and disposes the old one. Without a
// parent the tip is stored but neither placed nor made to follow.
void ZGameSprite::setFollowTipD(const Ref<ZClip>& tip) {
    followTipD_ = tip;
    const auto layer = parent();
    if (!tip || !layer) return;

    if (const auto scene = world()) {
        scene->removeTouchDisplay(tip);
        scene->addTouchDisplay(tip, presentation_->bind(&Presentation::tipTouched));
    }
    // It shares the actor's layer, one place above it, so placeTip can use the actor's coordinates
    // unchanged.
    if (!tip->isChildOf(*layer)) layer->addChildAt(tip, layer->getChildIndex(this) + 1);
    addEventListener(EVENT_SPRITE_MOVE_LISTENER, presentation_->bind(&Presentation::placeTip));
    presentation_->placeTip();
}

void ZGameSprite::Presentation::placeTip() const {
    const Ref<ZClip> tip = actor.followTipD_;
    if (!tip) return;

    // With y at 400 and a height of 150 the tip stands at 250, the top of the actor.
    tip->setPosition(actor.x(), actor.y() - actor.height());
    tip->setDirection(-actor.gameDirection());
}

void ZGameSprite::Presentation::tipTouched() const {
    if (const auto scene = actor.world()) scene->touchDisplayFun(&actor);
}

void ZGameSprite::Presentation::dropTip() {
    // The field is emptied first, so placeTip finds no tip from here on.
    const auto tip = std::exchange(actor.followTipD_, nullptr);
    if (!tip) return;

    if (const auto scene = actor.world()) scene->removeTouchDisplay(tip);
    actor.removeEventListener(EVENT_SPRITE_MOVE_LISTENER, bind(&Presentation::placeTip));
    tip->dispose();
}

// Faces and bubbles, of which it shows one at a time.

void ZGameSprite::showFace(std::string_view faceStr) {
    ZAssetManager::load(PinYinUtil::toPinyin(faceStr) + ".zmc", "face",
                        presentation_->bind(&Presentation::faceLoaded));
}

void ZGameSprite::Presentation::faceLoaded(const Value& lib) const {
    if (lib.isAbsent() || actor.isDispose()) return;
    // A face that already shows the same library plays on instead of starting again.
    if (actor.faceZM && !actor.faceZM->isDispose() && actor.faceZM->isSame(lib)) return;

    dropFace();
    const auto face =
        make<ZClip>(lib, "", ClipOptions{.set_libScale = kNaN, .initObj = actor.inheritedMembers()});
    actor.faceZM = face;
    face->completeDispose = true;
    face->play();
    actor.addEffect(face);
    if (actor.isTalkShowing()) actor.hiddenBubble();
}

void ZGameSprite::Presentation::dropFace() const {
    if (const auto face = std::exchange(actor.faceZM, nullptr)) face->dispose();
}

// A line such as "表情:X" shows the face X and opens no bubble. Otherwise a missing speaker is
// replaced by the name in talkObj, and a p of 0 stands for the side opposite to gameDirection(),
// with a flag that tells the bubble that the side was not chosen by the caller.
void ZGameSprite::talkBubble(std::string_view cont, double maxW, const MaybeText& speaker, bool isKeep, int p,
                             double autoHiddenTime) {
    if (isDispose()) return;
    if (cont.starts_with(kFacePrefix)) return showFace(cont.substr(kFacePrefix.size()));

    const std::string words =
        Util::formatTalkContent ? Util::formatTalkContent(cont).str() : std::string(cont);
    // Made at the first spoken line and used again for later ones, until disposeTBL.
    if (!tbl) tbl = make<TalkBubbleLogic>(Ref<DisplayObject>(this));
    presentation_->dropFace();
    tbl->talkBubble(words, maxW, speaker ? speaker : talkObj.opt("name").maybeText(), isKeep,
                    p == 0 ? -gameDirection() : p, p == 0, autoHiddenTime);
}

void ZGameSprite::hiddenBubble() {
    if (tbl) tbl->hidden();
}

bool ZGameSprite::isTalkShowing() const {
    return tbl && tbl->isShowing();
}

void ZGameSprite::disposeTBL() {
    if (const auto bubble = std::exchange(tbl, nullptr)) bubble->dispose();
}

// Light sweeps and blade trails.

void ZGameSprite::nameListener(const Ref<DisplayObject>& d, double delay) {
    // A sweep may be announced more than once, but lightDisplayCatch holds it a single time.
    const bool isNewSweep = hasDisplayNameListener() && text::contains(d->name, "擦除光_") &&
                            std::ranges::count(lightDisplayCatch, d) == 0;
    if (isNewSweep) lightDisplayCatch.push_back(d);
    ZGameClip::nameListener(d, delay);
}

bool ZGameSprite::isShowDaoguang() const {
    return !isHiddenGlobalEffect("刀光");
}

void ZGameSprite::clearDaoguang() {
    for (const auto& child : childrenFromTop())
        if (text::contains(child->name, "_刀光")) guardQuietly([&] { child->removeFromParent(true); });
}

void ZGameSprite::disposePresentation() {
    // Cancelled before the tip is dropped, so that no retry is left to run after the disposal.
    ZSetTimeout::clearTimeout(presentation_->tipTimeout);
    presentation_->dropTip();
    presentation_->dropFace();
    disposeTBL();
    lightDisplayCatch.clear();
}

}  // namespace quorin
