/*
 * Runs a repeating cue that points the player onward with edge arrows, world markers and a sound.
 * show records the request and asks for the library; loadRet builds and reveals the clips and sets
 * a timer. That timer, or the sound's last repeat, leads through shortHide to a rest, after which
 * reshow calls show with the remembered arguments. cameraCheck, run on loading and on camera
 * moves, adds an arrow for a marker out of view. The one id cycleTimer_ serves both the showing
 * and the resting phase, so at most one of the two is pending.
 */
#include "ui/ShowGoLogic.h"

#include <cmath>

#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/rules/StageHooks.h"
#include "movie/clip/ZClip.h"
#include "movie/sound/PlaySound.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ShowGoLogic>("com.velkor.quorin.ui.ShowGoLogic")
                        .method("show", &ShowGoLogic::show, {0, nullptr, nullptr})
                        .method("hiddenAll", &ShowGoLogic::hiddenAll, {true})
                        .staticProperty("instance", [] { return ShowGoLogic::instance; })
                        .property("isShowing", &ShowGoLogic::isShowing)
                        .property("isRightShowing", &ShowGoLogic::isRightShowing)
                        .property("isLeftShowing", &ShowGoLogic::isLeftShowing);

constexpr std::string_view kLibrary = "Go.zmc";
constexpr std::string_view kSound = "go";
constexpr double kShowMs = 3000;
constexpr double kRestMs = 1000;
constexpr int kSoundRepeats = 3;
constexpr double kFadeSeconds = 0.5;
constexpr double kEdgeMargin = 30;
/// Outside fights the right arrow stands this much further in; in fights this much higher.
constexpr double kCalmShift = 200;
constexpr double kFightLift = 50;

bool isFightStage() {
    return Util::uiType == "4" || Util::uiType == "5";
}

Ref<ZClip> buildClip(const Value& lib, std::string_view name) {
    const auto clip = make<ZClip>(lib, name, ClipOptions{.set_libScale = kNaN});
    // Named as its symbol, so that what stands near it on the screen can be checked against it.
    clip->name = std::string(name);
    clip->play();
    return clip;
}

}  // namespace

Ref<ShowGoLogic> ShowGoLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowGoLogic::construct() {
    GameUtil::addTurnStageListener(bind(&ShowGoLogic::stageLeave));
}

void ShowGoLogic::stageLeave() {
    isHidden_ = true;
}

void ShowGoLogic::show(int type, const Value& p, const Value& o) {
    // Only an explicit false refuses the call; a missing or non-boolean value lets it through.
    const Value enabled = o.opt("o").opt("enabled");
    if (enabled.isBool() && !enabled.truthy()) return;
    lastType_ = type;
    lastP_ = p;
    lastO_ = o;
    ZSetTimeout::clearTimeout(std::exchange(cycleTimer_, 0));
    isHidden_ = false;
    // Requests add up until hiddenAll(true): type 1 followed by type -1 shows both arrows, and
    // type 0 asks for neither.
    if (type == 1) right_.isRequested = true;
    if (type == -1) left_.isRequested = true;
    if (p.isPresent()) {
        // reshow passes the same record again on each cycle; comparing the records keeps that from
        // adding a second marker.
        const bool isKnown = std::ranges::any_of(markers_, [&](const Marker& m) { return m.o.same(o); });
        if (!isKnown) markers_.push_back({fromValue<Point>(p), o, nullptr, nullptr});
    }
    if (!channel_) {
        repeats_ = 0;
        playGo();
    }
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "other", bind(&ShowGoLogic::loadRet));
    assets->loadStart();
}

void ShowGoLogic::loadRet(const Value& libObj) {
    if (libObj.isPresent()) libObj_ = libObj;
    if (isHidden_ || libObj_.isAbsent()) return;
    if (right_.isRequested) showArrow(right_, true);
    if (left_.isRequested) showArrow(left_, false);

    const auto world = ZWorld::instance;
    const auto layer = world ? world->getTopSp() : nullptr;
    if (!markers_.empty() && layer) {
        for (auto marker = markers_.rbegin(); marker != markers_.rend(); ++marker) {
            // A marker may still be fading out from the rest, and that fade must stop before the
            // alpha goes back to 1.
            Tween::cancel(marker->t);
            if (!marker->mc) {
                marker->mc = buildClip(libObj_, "IN");
                // The point is the middle of the clip's bottom edge: for p at (500, 300) and a
                // clip of 80 by 120, the clip goes to (460, 180).
                marker->mc->setX(marker->p.x - std::floor(marker->mc->width() / 2));
                marker->mc->setY(marker->p.y - marker->mc->height());
                layer->addChild(marker->mc);
            } else {
                marker->mc->setAlpha(1);
            }
        }
        listenToCamera(true);
        // The listener hears only later moves, so the present view is checked at once.
        cameraCheck();
    } else {
        listenToCamera(false);
    }
    ZSetTimeout::clearTimeout(cycleTimer_);
    cycleTimer_ = ZSetTimeout::setTimeout(bind(&ShowGoLogic::shortHide), kShowMs);
}

void ShowGoLogic::listenToCamera(bool on) {
    const auto world = ZWorld::instance;
    // loadRet asks on each cycle; this check keeps the listener from being registered again.
    if (on == isListeningToCamera_ || !world) return;
    isListeningToCamera_ = on;
    if (on) {
        world->addEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&ShowGoLogic::cameraCheck));
    } else {
        world->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&ShowGoLogic::cameraCheck));
    }
}

void ShowGoLogic::showArrow(Arrow& arrow, bool isRight) {
    if (arrow.isShowing || libObj_.isAbsent()) return;
    arrow.isShowing = true;
    const double ps = Util::powerScale;
    if (!arrow.clip) {
        arrow.clip = buildClip(libObj_, isRight ? "Go" : "GoLeft");
        const double y = std::floor((Util::stageH - arrow.clip->height()) / 2);
        if (isRight) {
            // On a stage 1280 wide, with an arrow 100 wide, no padding and a scale of 1, x is 1150
            // in a fight and 950 outside one.
            double x = Util::stageW - arrow.clip->width() - Util::uiPaddingX - kEdgeMargin * ps;
            double atY = y;
            if (isFightStage()) {
                atY -= kFightLift * ps;
            } else {
                x -= kCalmShift * ps;
            }
            arrow.clip->setX(x);
            arrow.clip->setY(atY);
        } else {
            arrow.clip->setX(Util::uiPaddingX + kEdgeMargin * ps);
            arrow.clip->setY(y);
        }
    }
    Tween::cancel(arrow.fade);
    // An arrow off the stage or fully faded fades in from 0; one caught halfway through its
    // fade-out goes straight to full alpha.
    if (!arrow.clip->stage() || arrow.clip->alpha() == 0) {
        arrow.clip->setAlpha(0);
        arrow.fade = Tween::to(Value(arrow.clip), kFadeSeconds, {{"alpha", 1.0}});
    } else {
        arrow.clip->setAlpha(1);
    }
    Util::root()->addChild(arrow.clip);
}

void ShowGoLogic::hideArrow(Arrow& arrow) {
    if (!arrow.isShowing) return;
    arrow.isShowing = false;
    Tween::cancel(arrow.fade);
    // The clip stays on the stage at alpha 0, which showArrow takes as the sign to fade it in
    // again.
    if (arrow.clip && arrow.clip->stage())
        arrow.fade = Tween::to(Value(arrow.clip), kFadeSeconds, {{"alpha", 0.0}}, {.transition = "easeOut"});
}

void ShowGoLogic::cameraCheck() {
    const auto world = ZWorld::instance;
    if (!world) return;
    bool anyRight = false;
    bool anyLeft = false;
    const Rect pad = ZContralView::shownDrawnBounds();
    const auto& hud = ZFightUI::instance;
    for (const auto& marker : markers_) {
        if (!marker.mc) continue;
        // A marker in view but under the movement pad, or under the fight's buttons, points the way as one
        // beyond that edge does, by the arrow above them.
        const Rect onStage = marker.mc->getBounds(nullptr);
        const Point middle = onStage.center();
        const bool isUnderButtons =
            hud && middle.x >= hud->buttonsLeftAcross(onStage.top(), onStage.bottom());
        // x is the marker's left edge. With the camera showing 0 to 1280, a marker at 1300 calls
        // the right arrow and one at -10 the left, even while part of it is still in view.
        // Different markers can call both.
        if (marker.mc->x() > world->getCameraRight() || isUnderButtons) anyRight = true;
        if (marker.mc->x() < world->getCameraLeft() || pad.contains(middle)) anyLeft = true;
    }
    // An arrow that was asked for through show stays even when no marker needs it.
    if (anyRight) {
        showArrow(right_, true);
    } else if (!right_.isRequested) {
        hideArrow(right_);
    }
    if (anyLeft) {
        showArrow(left_, false);
    } else if (!left_.isRequested) {
        hideArrow(left_);
    }
}

void ShowGoLogic::playGo() {
    if (isHidden_) return;
    if (channel_) {
        // A repeat: the sound, not the timer, now decides when the arrows rest.
        ZSetTimeout::clearTimeout(std::exchange(cycleTimer_, 0));
        // Reached when a play ends: the count goes 1, 2, 3, so the sound is heard three times
        // before the rest.
        if (++repeats_ >= kSoundRepeats) {
            shortHide();
            return;
        }
        PlaySound::stopSoundChannel(std::exchange(channel_, nullptr));
    }
    // Without the sound channel_ stays null, and the timer set by loadRet ends the showing phase.
    if (!Util::getSound(kSound, {}, true)) return;
    channel_ = Util::playSound(kSound, {}, {.volume = 1, .finRet = bind(&ShowGoLogic::playGo)});
}

void ShowGoLogic::shortHide() {
    hiddenAll(false);
}

void ShowGoLogic::hiddenAll(bool b) {
    listenToCamera(false);
    ZSetTimeout::clearTimeout(std::exchange(cycleTimer_, 0));
    // A rest leaves this false, so isShowing stays true between two cycles.
    isHidden_ = b;
    repeats_ = 0;
    if (channel_) PlaySound::stopSoundChannel(std::exchange(channel_, nullptr));
    Tween::cancel(right_.fade);
    Tween::cancel(left_.fade);
    if (!b) {
        cycleTimer_ = ZSetTimeout::setTimeout(bind(&ShowGoLogic::reshow), kRestMs);
        hideArrow(right_);
        hideArrow(left_);
        for (auto& marker : markers_) {
            if (!marker.mc) continue;
            Tween::cancel(marker.t);
            marker.t = Tween::to(Value(marker.mc), kFadeSeconds, {{"alpha", 0.0}}, {.transition = "easeOut"});
        }
        return;
    }
    for (Arrow* arrow : {&right_, &left_}) {
        // The arrow clips are only taken off the stage, since showArrow reuses them, while the
        // markers below are disposed and forgotten.
        if (arrow->clip) arrow->clip->removeFromParent();
        arrow->isShowing = false;
        arrow->isRequested = false;
    }
    for (auto& marker : markers_) {
        guardQuietly([&] { marker.o.set("disable", true); });
        Tween::cancel(marker.t);
        if (marker.mc) Util::disposeDisplay(marker.mc);
    }
    markers_.clear();
}

void ShowGoLogic::reshow() {
    // The timer has fired, so show has no id left to clear.
    cycleTimer_ = 0;
    if (isHidden_) return;
    show(lastType_, lastP_, lastO_);
}

void ShowGoLogic::dispose() {
    // Stops the timers, the sound and the camera listener first, since each of them calls back
    // into this object.
    hiddenAll(true);
    Util::removeInstanceManage(this);
    GameUtil::removeTurnStageListener(bind(&ShowGoLogic::stageLeave));
    if (instance == this) instance = nullptr;
    Object::dispose();
}

}  // namespace quorin
