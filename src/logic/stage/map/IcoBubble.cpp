/*
 * Shows speech bubbles and face animations above a map icon. talkBubble prepares the text and
 * hands it to the TalkBubble, which calls bubbleShown when it is ready; hiddenBubble fades it out
 * again. Bubble and face are children of the map and not of the icon, so flushPosition has to move
 * them whenever the icon or the camera moves. parentPop_ is shared between icons and holds the one
 * whose passing bubble is open, so that the next speaker can close it.
 */
#include "game/role/RoleInfo.h"
#include "game/talk/TalkBubble.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/map/MapIco.h"
#include "movie/clip/ZClip.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kFacePrefix = "表情:";
constexpr double kBubbleSeconds = 1;
constexpr double kBubbleDrop = 50;
/// The bubble stands this share of the icon's height above its foot.
constexpr double kBubbleHeight = 0.8;

}  // namespace

void MapIco::talkBubble(std::string_view text, double maxW, const MaybeText& name, bool isKeep, int,
                        double autoHiddenTime) {
    // Text such as "表情:x" plays the face x and leaves the bubble as it is.
    if (text.starts_with(kFacePrefix)) {
        showFace(text.substr(kFacePrefix.size()));
        return;
    }
    std::string shown(text);
    if (Util::formatTalkContent) shown = Util::formatTalkContent(shown).str();
    std::string speaker = name ? std::string(*name) : this->name;
    if (speaker == "user") speaker = RoleInfo::getInstance()->roleName();
    if (!tb_) tb_ = make<TalkBubble>(true);
    // Asking again for the text already on show changes nothing; in particular, the timer for
    // hiding it is not restarted.
    if (isShowing_ && !isHidding_ && bubbleText_ == shown) return;

    Tween::cancel(tbt_);
    isHidding_ = false;
    if (faceZM_) faceZM_->removeFromParent(true);
    faceZM_ = nullptr;
    closeParent();
    ZSetTimeout::clearTimeout(aht_);
    aht_ = 0;
    // NaN stands for "no automatic hiding"; the bubble then stays until something else closes it.
    if (!std::isnan(autoHiddenTime))
        aht_ = ZSetTimeout::setTimeout(bind(&MapIco::hiddenBubble), autoHiddenTime);
    bubbleText_ = shown;
    isKeep_ = isKeep;
    isShowing_ = true;
    tb_->showText(shown, maxW, speaker, 1, bind(&MapIco::bubbleShown));
    if (const auto map = ShowMapLogic::instance)
        map->addEventListener(ShowMapLogic::EVENT_CAMERA_MOVE, bind(&MapIco::cameraMoveHandle));
    // Registered while the text is still loading, so that another speaker can cancel this bubble
    // before it has appeared. Kept bubbles are not registered and survive the next speaker.
    if (!tb_->isLoadFin() && !isKeep) parentPop_ = this;
}

void MapIco::bubbleShown() {
    if (isDispose_ || !tb_) return;
    Util::playSound("气泡通知");
    if (const auto map = ShowMapLogic::instance) map->addChild(tb_);
    tb_->setAlpha(0);
    // Stops a running fade-out, which would otherwise pull against the fade-in and take the bubble
    // off the map when it ended.
    Tween::cancel(tbt_);
    tbt_ = Tween::to(Value(tb_), kBubbleSeconds, {{"alpha", 1}}, {.transition = "easeOutBack"});
    const auto passing = parentPop_.lock();
    if (passing && passing != this) closeParent();
    if (!isKeep_) parentPop_ = this;
    flushPosition();
}

void MapIco::cameraMoveHandle(const Event&) {
    flushPosition();
}

void MapIco::flushPosition() {
    const double now = Clock::now();
    // Both the camera event and advanceTime lead here, so the work is done once per clock value.
    if (now == parFlashTime_ || isDispose_) return;
    parFlashTime_ = now;
    const bool bubbleOn = tb_ && tb_->parent();
    if (!bubbleOn && !(faceZM_ && faceZM_->parent())) return;
    const auto map = ShowMapLogic::instance;
    const auto layer = parent();
    if (!map || !layer) return;
    // The icon's layer moves and scales with the map, so the point goes through global coordinates
    // into those of ShowMapLogic. For an icon 100 high with its foot at y 500, the starting point
    // is 500 - 0.8 * 100 = 420.
    const Point global = layer->localToGlobal({x(), y() - kBubbleHeight * height()});
    const Point local = map->globalToLocal(global);
    const Ref<DisplayObject> shown = bubbleOn ? Ref<DisplayObject>(tb_) : Ref<DisplayObject>(faceZM_);
    shown->setX(local.x);
    shown->setY(local.y);
}

void MapIco::hiddenBubble() {
    if (isDispose_ || !tb_) return;
    ZSetTimeout::clearTimeout(aht_);
    aht_ = 0;
    // A bubble that has not finished loading has nothing to fade, so it is told to hide and the
    // state is reset at once.
    if (!tb_->isLoadFin()) {
        tb_->hidden();
        isShowing_ = false;
        return;
    }
    isHidding_ = true;
    Tween::cancel(tbt_);
    // The completion handler holds a reference, which keeps the icon alive until the fade has
    // ended.
    const Ref<MapIco> self = this;
    tbt_ = Tween::to(Value(tb_), kBubbleSeconds,
                     {{"alpha", 0}, {"y", tb_->y() + kBubbleDrop * Util::powerScale}},
                     {.transition = "easeOutBack", .onComplete = [self] {
                          if (self->tb_) self->tb_->removeFromParent();
                          self->isShowing_ = false;
                          self->isHidding_ = false;
                          if (const auto map = ShowMapLogic::instance)
                              map->removeEventListener(ShowMapLogic::EVENT_CAMERA_MOVE,
                                                       Function(self.get(), &MapIco::cameraMoveHandle));
                      }});
}

void MapIco::showFace(std::string_view faceName) {
    const Ref<MapIco> self = this;
    const std::string lib(faceName);
    ZAssetManager::load(lib, "face", [self, lib](const Value& loaded) {
        // The load ends later, when the icon may be disposed already or the library may have
        // failed to load.
        if (self->isDispose_ || loaded.isAbsent()) return;
        if (self->faceZM_ && self->faceZM_->libObj().same(loaded)) return;
        if (self->faceZM_) self->faceZM_->removeFromParent(true);
        const auto face = make<ZClip>(loaded);
        face->addEventListener(ZClip::EVENT_FRAME_COMPLETE,
                               [face](const Event&) { face->removeFromParent(true); });
        face->play();
        self->faceZM_ = face;
        if (const auto map = ShowMapLogic::instance) map->addChild(face);
        // Clears the once-per-clock guard, so the new face is placed now even if the position was
        // already updated at this clock value.
        self->parFlashTime_ = -1;
        self->flushPosition();
    });
}

void MapIco::closeParent() {
    const auto passing = parentPop_.lock();
    // Cleared before the call, so the shared reference no longer names the icon being closed.
    parentPop_ = nullptr;
    if (passing) passing->hiddenBubble();
}

}  // namespace quorin
