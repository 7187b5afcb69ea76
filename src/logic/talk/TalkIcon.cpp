#include <cmath>
#include <utility>

#include "game/actor/ZGameSprite.h"
#include "game/ui/IcoZClip.h"
#include "game/world/ZWorld.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "movie/ZSkeletonClip.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

// The talk icon over the nearest NPC ahead of the player.

namespace quorin {
namespace {

/// Automatic checks come at most this often.
constexpr double kCheckEveryMs = 200;
constexpr double kFadeSeconds = 1;
/// Between an actor's head and the icon, in design pixels.
constexpr double kHeadGap = 10;

/// The candidate that an NPC offers: the x that is compared with the player's, and where the icon goes.
struct Spot {
    double refX = 0;
    Point ico;
};

Spot spotOf(const Ref<DisplayObject>& d, const Ref<ZWorld>& world) {
    if (const auto actor = d.as<ZGameSprite>()) {
        return {
            actor->x(),
            {actor->x(), actor->y() - actor->waitHeight() * actor->scaleY() - kHeadGap * Util::powerScale}};
    }
    Rect r = d->getBounds(d->parent());
    if (const auto skeleton = d.as<ZSkeletonClip>()) {
        r.x += skeleton->xNum();
        r.y += skeleton->yNum();
        r.width = skeleton->width();
        r.height = skeleton->height();
    }
    const auto top = world->getTopSp();
    const Point topLeft = top->globalToLocal(d->parent()->localToGlobal({r.x, r.y}));
    const Point bottomRight = top->globalToLocal(d->parent()->localToGlobal({r.x + r.width, r.y + r.height}));
    const double x = topLeft.x + std::trunc((bottomRight.x - topLeft.x) / 2);
    return {x, {x, topLeft.y}};
}

}  // namespace

Ref<DisplayObject> ShowTalkLogic::checkShowTalkIco(const Value& e, bool isAutoCheck) {
    if (isDispose_) return nullptr;
    const double now = ZSetTimeout::getNow();
    if (isAutoCheck && !std::isnan(parentCheckTime_) && now - parentCheckTime_ < kCheckEveryMs) {
        const auto mover = e.opt("target").as<DisplayObject>();
        if (talk_ && mover && talk_->obj.identity() == Value(mover).identity()) talk_->setX(mover->x());
        return nullptr;
    }
    parentCheckTime_ = now;

    const auto world = ZWorld::instance;
    const auto stage = ShowStageLogic::instance;
    const auto user = stage ? stage->user : nullptr;
    if (cancelCheckTalk_ || !world || !user || GameUtil::checkIsHold()) {
        if (!cancelCheckTalk_) setCancelCheckTalk(true);
        return nullptr;
    }
    const Value library = ZAssetManager::getInstance()->getLibObj("effect");
    if (library.isAbsent()) return nullptr;

    Ref<DisplayObject> nearest;
    Spot nearestSpot;
    double nearestDistance = maxShowTalkIcoNum_;
    if (initShowNPC_.isRecord()) {
        for (const auto& [id, npc] : initShowNPC_.entries()) {
            const auto d = npc.opt("d").as<DisplayObject>();
            if (npc.opt("type").equalsText("1") || !d || !d->parent()) continue;
            const Spot spot = spotOf(d, world);
            const bool isAhead = user->gameDirection() == 1 ? spot.refX > user->x() : spot.refX < user->x();
            const double distance = std::abs(spot.refX - user->x());
            if (!isAhead || distance >= nearestDistance) continue;
            nearest = d;
            nearestSpot = spot;
            nearestDistance = distance;
        }
    }

    if (nearest && DisplayToWorldFloor::missionObj(nearest).isAbsent()) {
        if (!talk_) {
            talk_ = make<IcoZClip>(library, "talk", ClipOptions{.set_libScale = kNaN});
            talk_->play();
            talk_->setAlpha(0);
        }
        talk_->setPosition(nearestSpot.ico.x, nearestSpot.ico.y - talk_->srcHeight);
        talk_->obj = Value(nearest);
        if (!talk_->stage() || isRemoveTalking_) {
            isRemoveTalking_ = false;
            isLettingGo_ = false;
            world->getTopSp()->addChild(talk_);
            // A mark faded out for a hold kept its registration: it comes back with that one.
            if (world->getTouchDisplay(talk_).isAbsent())
                world->addTouchDisplay(talk_, bind(&ShowTalkLogic::touchIcoHandle));
            Tween::cancel(icoTween_);
            icoTween_ = Tween::to(talk_, kFadeSeconds, {{"alpha", 1}});
        }
    } else if (talk_ && !isRemoveTalking_) {
        hideIcon(true);
    } else if (talk_ && !isLettingGo_) {
        // Faded out for a hold, it kept its registration until now: with nobody to mark it takes no taps.
        world->removeTouchDisplay(talk_);
    }
    return nearest;
}

// A mark that goes because the hero has passed its townsperson still takes its tap while it can be seen, and
// lets go of it once it has faded; one that fades for a hold keeps its registration.
void ShowTalkLogic::hideIcon(bool isUnregister) {
    if (!talk_) return;
    isRemoveTalking_ = true;
    isLettingGo_ = isUnregister;
    Tween::cancel(icoTween_);
    TweenOptions options;
    if (isUnregister) options.onComplete = bind(&ShowTalkLogic::iconFadedHandle);
    icoTween_ = Tween::to(talk_, kFadeSeconds, {{"alpha", 0}}, options);
}

void ShowTalkLogic::iconFadedHandle() {
    icoTween_ = nullptr;
    if (!talk_ || !std::exchange(isLettingGo_, false)) return;
    if (const auto world = ZWorld::instance) world->removeTouchDisplay(talk_);
}

void ShowTalkLogic::touchIcoHandle() {
    if (!talk_ || cancelCheckTalk_ || talk_->alpha() <= 0) return;
    startTalk(talk_->obj.as<DisplayObject>());
}

void ShowTalkLogic::setCancelCheckTalk(bool isCancel) {
    if (isDispose_) return;
    cancelCheckTalk_ = isCancel;
    if (isCancel) {
        if (talk_ && talk_->stage() && !isRemoveTalking_) hideIcon(false);
    } else {
        checkShowTalkIco({}, false);
    }
    if (!initShowNPC_.isRecord()) return;
    for (const auto& [id, npc] : initShowNPC_.entries()) {
        if (const auto tip = DisplayToWorldFloor::followTipD(npc.opt("d").as<DisplayObject>()))
            tip->setVisible(!isCancel);
    }
}

}  // namespace quorin
