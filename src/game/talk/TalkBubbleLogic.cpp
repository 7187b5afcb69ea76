/*
 * Runs the life of one speaker's bubble. talkBubble hands the text over, and the bubble's finish
 * call, at once or after its library has loaded, leads to showTalkFin, which puts it into the
 * world's top layer, fades it in and starts following. From then on events of the speaker and the
 * camera call flushPosition, until hidden fades the bubble out and hiddenFin takes it off the
 * screen. All instances share shownList and currentParent, through which a new text ousts the
 * bubble that isn't kept.
 */
#include "game/talk/TalkBubbleLogic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/actor/ZGameSprite.h"
#include "game/talk/TalkBubble.h"
#include "game/world/ZWorld.h"
#include "movie/ZGameClip.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

const auto kMembers = defineClass<TalkBubbleLogic, Object>("game.talk.TalkBubbleLogic")
                          .property("bubble", [](TalkBubbleLogic& logic) { return logic.bubble(); });

constexpr std::string_view kSound = "气泡通知";
constexpr double kFadeSeconds = 1;
/// The hiding bubble sinks this far, in design pixels.
constexpr double kSink = 50;
/// Between an actor's head and the tail's point, in design pixels.
constexpr double kHeadGap = 30;

/// The shown bubbles, oldest first, and the one that is not kept.
std::vector<Ref<TalkBubbleLogic>> shownList;
Ref<TalkBubbleLogic> currentParent;

// A named class that can't be found, or that yields no TalkBubble, leaves `made` null, and the
// plain class takes its place.
Ref<TalkBubble> makeBubble() {
    if (TalkBubble::TalkBubbleClass) {
        Ref<TalkBubble> made;
        guardQuietly([&] {
            if (const auto info = Util::getClassByString(*TalkBubble::TalkBubbleClass))
                made = fromValue<Ref<TalkBubble>>(info->create());
        });
        if (made) return made;
    }
    return make<TalkBubble>();
}

}  // namespace

void TalkBubbleLogic::construct(const Ref<DisplayObject>& speaker) {
    setZG(speaker);
}

InterfaceWorldFloorDisplay* TalkBubbleLogic::floor() const {
    return InterfaceWorldFloorDisplay::of(zg_);
}

void TalkBubbleLogic::setZG(const Ref<DisplayObject>& speaker) {
    const bool wasFollowing = isFollowing_;
    // The listeners sit on the old actor and its world, so following has to stop before zg_ and
    // actor_ change, and starts again with the new ones.
    if (wasFollowing) follow(false);
    zg_ = speaker;
    actor_ = speaker.as<ZGameSprite>();
    double height = 0;
    if (actor_) guardQuietly([&] { height = std::trunc(actor_->getAreaHeight()); });
    // Serves speakers that aren't a ZGameSprite, and actors whose area height comes to 0.
    if (height == 0 && zg_) height = std::trunc(zg_->height());
    placeHeight_ = height;
    if (wasFollowing) follow(true);
}

void TalkBubbleLogic::talkBubble(std::string_view cont, double maxW, const MaybeText& name, bool isKeep,
                                 int side, bool isAutoPlace, double autoHiddenTime) {
    if (isDisposed()) return;
    // A repeat of the text on show is dropped whole: its isKeep, side and autoHiddenTime have no
    // effect, and a running hide timer goes on.
    if (bubble_ && bubble_->text() == cont && isShowing_ && !isHiding_) return;
    isShowing_ = true;
    if (isHiding_) {
        // Without this the running fade would end in hiddenFin and take the bubble away with its
        // new text.
        Tween::cancel(tween_);
        isHiding_ = false;
    }
    if (actor_) {
        guardQuietly([&] {
            const double h = std::trunc(actor_->getAreaHeight());
            // The actor's height may have changed since setZG; a 0 keeps the last known one.
            if (h != 0) placeHeight_ = h;
        });
    }
    isAutoPosition_ = isAutoPlace;
    isKeep_ = isKeep;
    // Runs for a kept text too, so the bubble that isn't kept gives way to either kind. When that
    // is this very bubble, its fade is cancelled again in showTalkFin.
    closeParent();
    ZSetTimeout::clearTimeout(std::exchange(hideTimer_, 0));
    // NaN means no hiding by time. Otherwise the time counts from this call, even while the text
    // waits for the library.
    if (!std::isnan(autoHiddenTime))
        hideTimer_ = ZSetTimeout::setTimeout(bind(&TalkBubbleLogic::hidden), autoHiddenTime);
    // A scene change disposes every bubble; a speaker that outlives it gets a new one.
    if (!bubble_ || bubble_->isDisposed()) bubble_ = makeBubble();
    // A bubble that gave way to itself stays marked hiding until its next line, so that the same text
    // asked for again shows again.
    bubble_->showText(cont, maxW, name, side, bind(&TalkBubbleLogic::showTalkFin));
    // showTalkFin hasn't run yet in this case. Registering here lets another speaker's text drop
    // the waiting one before it appears.
    if (!bubble_->isLoadFin() && !isKeep) currentParent = this;
}

void TalkBubbleLogic::showTalkFin() {
    if (isDisposed() || !bubble_) return;
    Util::playSound(kSound);
    const auto at = anchor();
    bubble_->setPosition(at.x, at.y);
    const auto world = floor() ? floor()->world() : nullptr;
    const auto layer = world ? world->getAllTopSp() : nullptr;
    if (layer) layer->addChild(bubble_);
    // The tween may be this bubble's own fade-out, whose end would remove it.
    Tween::cancel(tween_);
    bubble_->setAlpha(0);
    tween_ = Tween::to(bubble_, kFadeSeconds, {{"alpha", 1}}, {.transition = "easeOutBack"});
    if (currentParent && currentParent != this) {
        const auto other = std::exchange(currentParent, nullptr);
        other->hidden();
    }
    if (!isKeep_) currentParent = this;
    if (std::ranges::find(shownList, Ref<TalkBubbleLogic>(this)) == shownList.end())
        shownList.emplace_back(this);
    if (isAutoPosition_) follow(true);
    // flushPosition skips a second run at the same clock reading; the reset makes this one count,
    // now that the bubble has its parent and its layout.
    lastFlush_ = -1;
    flushPosition();
}

Point TalkBubbleLogic::anchor() const {
    const auto* f = floor();
    if (!zg_ || !f) return {};
    const double x = zg_->x();
    double y = zg_->y() + f->jumpY();
    if (actor_) {
        // y grows downwards: a speaker at y 500 without jump or icoY, 120 high at scale 1, with a
        // powerScale of 1, gives 500 + 30 - 120 = 410.
        y += actor_->icoY + kHeadGap * Util::powerScale - placeHeight_ * actor_->scaleY();
    } else {
        y -= placeHeight_;
    }
    return {x, y};
}

void TalkBubbleLogic::follow(bool on) {
    if (on == isFollowing_) return;
    isFollowing_ = on;
    const Function flush = bind(&TalkBubbleLogic::flushPosition);
    if (on) {
        // Remembered, so that the listeners come off this same world even if the speaker is on
        // another floor by then.
        followedWorld_ = floor() ? floor()->world() : nullptr;
        if (actor_) {
            actor_->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, flush);
            actor_->addEventListener(ZGameSprite::EVENT_TURN_DIRECTION, flush);
        }
        if (followedWorld_) {
            followedWorld_->addEventListener(ZWorld::EVENT_CAMERA_MOVE, flush);
            followedWorld_->addEventListener(ZWorld::EVENT_CAMERA_SCALE, flush);
        }
        return;
    }
    if (actor_) {
        actor_->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, flush);
        actor_->removeEventListener(ZGameSprite::EVENT_TURN_DIRECTION, flush);
    }
    if (const auto world = std::exchange(followedWorld_, nullptr)) {
        world->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, flush);
        world->removeEventListener(ZWorld::EVENT_CAMERA_SCALE, flush);
    }
}

void TalkBubbleLogic::flushPosition() {
    if (isDisposed() || !bubble_ || !bubble_->parent()) return;
    const double now = Clock::now();
    // One frame can bring both a speaker's move and a camera's; at the same clock reading the work
    // is done once.
    if (now == lastFlush_) return;
    lastFlush_ = now;
    const auto at = anchor();
    bubble_->setPosition(at.x, at.y);
    const auto* f = floor();
    // The body opens against the speaker's facing, so a gameDirection of 1 asks for direction -1.
    // Turning lays the bubble out anew, hence it comes before the measurements below.
    if (f && f->gameDirection() != -bubble_->direction()) bubble_->turnDirection();
    if (!isAutoPosition_) return;
    const auto world = f ? f->world() : nullptr;
    if (!world) return;
    const double u = Util::powerScale;
    const double left = world->getCameraLeft() + paddingX;
    const double right = world->getCameraRight() - paddingX;
    const double x = bubble_->x();
    const double w = bubble_->width();
    double shift = 0;
    // The body reaches from x to x + w for direction 1 and from x - w to x for -1. The first two
    // cases catch its far end leaving the view, the last two a tail too near the opposite side.
    // With u = 1, right = 1000, x = 900 and w = 200, the shift is 1100 - 1020 = 80 and x becomes
    // 820. A negative shift moves the bubble right.
    if (bubble_->direction() == -1 && x - w < left) {
        shift = (x - w) - (left - 20 * u);
    } else if (bubble_->direction() == 1 && x + w > right) {
        shift = (x + w) - (right + 20 * u);
    } else if (bubble_->direction() == 1 && x - 50 * u < left) {
        shift = x - (left + 50 * u);
    } else if (bubble_->direction() == -1 && x + 80 * u > right) {
        shift = x - (right - 80 * u);
    }
    // Called for a shift of 0 as well, since it also aims the tail at the speaker.
    bubble_->moveX(shift, zg_->x());
    const double top = bubble_->y() - bubble_->height();
    if (top < world->getCameraTop()) bubble_->setY(bubble_->y() + world->getCameraTop() - top);
}

void TalkBubbleLogic::hidden() {
    if (isDisposed()) return;
    ZSetTimeout::clearTimeout(std::exchange(hideTimer_, 0));
    if (!bubble_) return;
    if (!bubble_->isLoadFin()) {
        // Nothing is on screen yet: the pending text goes, and the actor may talk again at once.
        bubble_->hidden();
        isShowing_ = false;
        return;
    }
    std::erase(shownList, Ref<TalkBubbleLogic>(this));
    // isShowing_ stays true until the fade ends; this flag lets talkBubble tell a leaving bubble
    // from one on show.
    isHiding_ = true;
    Tween::cancel(tween_);
    tween_ = Tween::to(bubble_, kFadeSeconds, {{"alpha", 0}, {"y", bubble_->y() + kSink * Util::powerScale}},
                       {.transition = "easeOutBack", .onComplete = bind(&TalkBubbleLogic::hiddenFin)});
    // A flush during the fade would set y again and undo the sinking.
    follow(false);
}

void TalkBubbleLogic::hiddenFin() {
    isShowing_ = false;
    // The bubble is only taken off the screen and serves again for the next text.
    if (bubble_) bubble_->removeFromParent();
}

void TalkBubbleLogic::hiddenAll() {
    // The list is taken out first because hidden() erases from shownList, which would upset a loop
    // over it.
    const auto shown = std::exchange(shownList, {});
    for (auto logic = shown.rbegin(); logic != shown.rend(); ++logic) (*logic)->hidden();
    currentParent = nullptr;
}

void TalkBubbleLogic::closeParent() {
    if (const auto parent = std::exchange(currentParent, nullptr)) parent->hidden();
}

void TalkBubbleLogic::dispose() {
    if (isDisposed()) return;
    follow(false);
    Tween::cancel(tween_);
    if (const auto bubble = std::exchange(bubble_, nullptr)) bubble->dispose();
    // The shared list and currentParent would otherwise go on referring to this object after its
    // end.
    std::erase(shownList, Ref<TalkBubbleLogic>(this));
    if (currentParent == this) currentParent = nullptr;
    ZSetTimeout::clearTimeout(std::exchange(hideTimer_, 0));
    zg_ = nullptr;
    actor_ = nullptr;
    if (const auto world = ZWorld::instance) {
        world->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&TalkBubbleLogic::flushPosition));
        world->removeEventListener(ZWorld::EVENT_CAMERA_SCALE, bind(&TalkBubbleLogic::flushPosition));
    }
    Object::dispose();
}

}  // namespace quorin
