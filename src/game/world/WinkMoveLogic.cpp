/*
 * Carries an actor to another spot in stages driven by events and tweens. `start` stores the
 * request and either plays an announcing label or goes straight to `move`, which hides the actor,
 * picks the destination and launches the tweens. `moveEnd` then restores the actor and may wait
 * for an arrival label before `finish` clears up and calls the stored callback. `isStarting` spans
 * the time from `move` to `finish` and blocks a second run. The actor is held by a plain pointer,
 * so the steps that need it check it first.
 */
#include "game/world/WinkMoveLogic.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/display/Image.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = WinkMoveLogic;

constexpr std::string_view kStartLabel = "瞬移开始";
constexpr std::string_view kEndLabel = "瞬移结束";
constexpr std::string_view kRiseLabel = "起身";
/// The longest hop of a teleport without a destination, in design units.
constexpr double kLongestHop = 2000;
constexpr double kMoveSeconds = 1;
constexpr double kDelaySeconds = 0.3;
// The image count and times fit the actor's flight: the slowest of the 11 takes 0.5 + 10 * 0.05 =
// 1 second, the same as `kMoveSeconds`, after the same delay. Changing one of these alone makes
// the images and the actor arrive apart.
constexpr int kAfterimages = 11;
constexpr double kFirstImageSeconds = 0.5;
constexpr double kImageStepSeconds = 0.05;
constexpr double kImageAlpha = 0.5;

const auto kMembers = defineClass<C, Object>("game.WinkMoveLogic")
                          .method("start", &C::start, {kNaN, -1, nullptr, 0})
                          .field("isStarting", &C::isStarting)
                          .field("toX", &C::toX)
                          .field("line", &C::line)
                          .field("type", &C::type);

/// `x` moved out of every wall and pit of `lane` that it lies in, to the edge on the open side that lies
/// between `left` and `right`, with `half` to spare: a wall does not put out a body that arrives inside it,
/// and where it runs on past an end of the world it holds that body at the end, out of every foe's reach; a
/// body that arrives over a pit falls to its death, though it never stepped off the ground.
double outOfWalls(const ZWorld& scene, double x, int lane, double half, double left, double right) {
    // Leaving one wall can put the body into another, so the borders are gone through again until
    // a round moves nothing. The limit matters where a gap is narrower than the body: with walls
    // 100 to 200 and 210 to 300 and `half` 20, x swings between 220 and 190 without end.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (const Value& group : scene.areaBorders) {
            for (const Value& records : group.items()) {
                for (const Value& border : records.items()) {
                    // Only enabled walls (`isPush`) and pits (`hollow`) count. A border without a
                    // `line` applies to both lanes.
                    if (!(border["isPush"] || border["hollow"]) || border["disable"]) continue;
                    if (border["line"].isPresent() && border["line"] != lane) continue;
                    const double from = border["x"].toNumber();
                    const double to = border["x2"].toNumber();
                    // The comparison is strict, so a body that just touches an edge is outside.
                    // This lets a corrected x pass the next round unmoved.
                    if (!(x + half > from && x - half < to)) continue;
                    const double before = from - half;
                    const double after = to + half;
                    const bool isBeforeOpen = before >= left;
                    const bool isAfterOpen = after <= right;
                    // With neither side inside the world the border is skipped and x stays as it
                    // is.
                    if (!isBeforeOpen && !isAfterOpen) continue;
                    // The nearer open side wins, and a tie goes to the left. For a wall from 100
                    // to 200, `half` 20 and x 130, the choices are 80 and 220, at distances 50 and
                    // 90, so x becomes 80. If `left` were 90, only 220 would be open.
                    const bool isBefore =
                        isBeforeOpen && (!isAfterOpen || std::abs(x - before) <= std::abs(after - x));
                    x = isBefore ? before : after;
                    moved = true;
                }
            }
        }
        if (!moved) break;
    }
    return x;
}

}  // namespace

void WinkMoveLogic::construct(const Ref<ZGameSprite>& actor) {
    zg_ = actor.get();
}

bool WinkMoveLogic::start(double x, int lane, const Function& fin, int mode) {
    // `isStarting` is still false while the announcement plays, so a call in that time is accepted
    // and replaces the stored request. As the actor then already shows the start label, that call
    // moves it at once.
    if (!zg_ || zg_->isDie || zg_->isDispose() || isStarting) return false;
    // A given x replaces both the destination and the lane. Without one, a stored destination
    // keeps its stored lane too, and the `lane` argument is ignored.
    if (!isNaN(x)) {
        toX = x;
        line = lane;
    } else if (isNaN(toX)) {
        // Nothing is stored: the call's own lane holds, so that a teleport only ever lands on a lane.
        line = lane;
    }
    // A call without a callback leaves an earlier stored one in place.
    if (fin) finRet = fin;
    type = mode;

    auto& actor = *zg_;
    const bool mayAnnounce = type == 0 && actor.currPlayLabel() != kRiseLabel &&
                             actor.getIsExistLabel(Key(kStartLabel)) && actor.currPlayLabel() != kStartLabel;
    if (mayAnnounce) {
        actor.isHoleMovie = false;
        actor.gotoPlayLabel(std::string(kStartLabel));
        // Listening starts after the label jump, so the actor's own switch to the start label is
        // not taken for its end.
        listen(true);
        return true;
    }
    move();
    return true;
}

void WinkMoveLogic::listen(bool isOn) {
    // The flag keeps the two listeners from being added twice. Removal depends on a newly built
    // `Function` being equal to the one added, as both bind the same object and method.
    if (!zg_ || isListening_ == isOn) return;
    isListening_ = isOn;
    const Function onLabel(this, &WinkMoveLogic::labelHandle);
    const Function onComplete(this, &WinkMoveLogic::completeHandle);
    if (isOn) {
        zg_->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, onLabel);
        zg_->addEventListener(ZClip::EVENT_FRAME_COMPLETE, onComplete);
    } else {
        zg_->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, onLabel);
        zg_->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, onComplete);
    }
}

void WinkMoveLogic::labelHandle(const Event&) {
    // Events raised while the start label still shows are ignored; the first change to another
    // label ends the announcement.
    if (!zg_ || zg_->currPlayLabel() == kStartLabel) return;
    move();
}

void WinkMoveLogic::completeHandle(const Event&) {
    move();
}

void WinkMoveLogic::move() {
    // Both a label change and a completed frame run can lead here; whichever comes first sets
    // `isStarting`, and later calls return.
    if (!zg_ || isStarting) return;
    listen(false);
    const Ref<ZGameSprite> actor(zg_);
    // Taken before `vanish` changes the actor, since the afterimages are built from this look.
    const Value snapshot = actor->getCurrShadowObj();

    isStarting = true;
    vanish(*actor);
    int lane = line;
    // Any value other than 1 or 2, such as the default -1, becomes an even draw between the two
    // lanes.
    if (lane != 1 && lane != 2) lane = Random::next() < 0.5 ? 2 : 1;
    const double destination = destinationOf(*actor, lane);
    flyActor(actor, destination);
    makeAfterimages(*actor, snapshot);
    // The order matters: the images are placed while the actor is still on its old lane, and the y
    // read after the change is the ground they fly to.
    guardQuietly([&] { actor->setLine(lane); });
    flyAfterimages(destination, actor->y());
}

void WinkMoveLogic::vanish(ZGameSprite& actor) {
    actor.pause(true);
    if (const auto shadow = std::exchange(actor.shadowImg, nullptr)) shadow->removeFromParent(true);
    // Other types stay visible and open to attack, with border checks on. What follows here is
    // undone in `moveEnd` under the same type test.
    if (type != 0) return;
    actor.setIsNoUnderAttack(true);
    actor.setAlpha(0);
    actor.setIsCheckBorder(false);
}

// Without a stored one: anywhere between the borders, but no farther than the longest hop. Either way, on
// open ground of the lane it lands on, never inside a wall nor over a pit.
double WinkMoveLogic::destinationOf(const ZGameSprite& actor, int lane) const {
    double destination = toX;
    const auto scene = actor.world();
    if (isNaN(destination) && scene) {
        const double half = isNaN(actor.halfX) ? 0 : actor.halfX;
        const double left = scene->leftBorder;
        const double right = scene->rightBorder;
        // Keeps half the body inside either border. With borders 0 and 3000, `half` 50 and a draw
        // of 0.5, the result is 50 + 2900 * 0.5 = 1500.
        destination = left + half + (right - left - 2 * half) * Random::next();
        const double hop = kLongestHop * Util::powerScale;
        // Too long a hop is cut but keeps its direction: at power scale 1, an actor at 100 that
        // draws 2800 goes to 2100. A stored destination is not cut.
        if (std::abs(destination - actor.x()) > hop)
            destination = actor.x() + (destination > actor.x() ? hop : -hop);
    }
    // Missing borders make the random result NaN, and the actor then stays where it is.
    if (isNaN(destination)) return actor.x();
    if (!scene) return destination;
    const double half = isNaN(actor.halfX) ? 0 : actor.halfX;
    const double left = isNaN(scene->leftBorder) ? 0 : scene->leftBorder;
    const double right = isNaN(scene->rightBorder) ? scene->contentWidth() : scene->rightBorder;
    return outOfWalls(*scene, destination, lane, half, left, right);
}

void WinkMoveLogic::flyActor(const Ref<ZGameSprite>& actor, double destination) {
    const double fromX = actor->x();
    const double fromJump = actor->jumpY();
    // An actor with an arrival label is not faded in here, as that label presents its return.
    const bool fadesIn = !actor->getIsExistLabel(Key(kEndLabel));
    tv_.push_back(Tween::number(0, 1, kMoveSeconds,
                                [actor, fromX, fromJump, destination, fadesIn](double p) {
                                    if (actor->isDispose()) return;
                                    actor->setX(fromX + (destination - fromX) * p);
                                    // Height shrinks with the same progress as the x move, so an
                                    // actor that starts in the air ends on the ground: from -100,
                                    // progress 0.25 gives -75.
                                    actor->setJumpY(fromJump * (1 - p));
                                    if (fadesIn) actor->setAlpha(p);
                                    if (actor->isCameraFollow) {
                                        if (const auto world = actor->world()) world->flushCamera();
                                    }
                                },
                                {.transition = "easeOut",
                                 .delay = kDelaySeconds,
                                 .onComplete = Function(this, &WinkMoveLogic::moveEnd)}));
}

void WinkMoveLogic::makeAfterimages(const ZGameSprite& actor, const Value& snapshot) {
    const auto texture = snapshot.opt("t").as<Texture>();
    const auto holder = actor.parent();
    // Without a texture or a parent no images are made, and the actor flies alone.
    if (!texture || !holder) return;
    const double s = snapshot.opt("s").numberOr(1);
    for (int i = 0; i < kAfterimages; ++i) {
        const auto image = make<Image>(texture);
        // The pivot is moved into the texture's own scale and the image scale is divided by the
        // same factor, so the image covers the actor exactly. With `s` 2, a pivot of 50 and an
        // offset of 10 give 80, drawn at half scale. A zero `s` leaves the actor's scale
        // undivided.
        image->setPivot((actor.pivotX() - snapshot.opt("x").numberOr(0)) * s,
                        (actor.pivotY() - snapshot.opt("y").numberOr(0)) * s);
        image->setScaleX(s == 0 ? actor.scaleX() : actor.scaleX() / s);
        image->setScaleY(s == 0 ? actor.scaleY() : actor.scaleY() / s);
        image->setAlpha(kImageAlpha);
        image->setPosition(actor.x(), actor.y() + actor.jumpY());
        const auto filter = make<ColorMatrixFilter>();
        filter->adjustBrightness(1);
        image->setFilter(filter);
        holder->addChild(image);
        imgCatch_.push_back(image);
    }
}

// The last made goes first and fastest; each after it takes a little longer.
void WinkMoveLogic::flyAfterimages(double destination, double groundY) {
    for (int i = static_cast<int>(imgCatch_.size()) - 1, n = 0; i >= 0; --i, ++n) {
        tv_.push_back(Tween::to(imgCatch_[i], kFirstImageSeconds + n * kImageStepSeconds,
                                {{"alpha", 0}, {"x", destination}, {"y", groundY}},
                                {.transition = "easeOut", .delay = kDelaySeconds}));
    }
}

void WinkMoveLogic::moveEnd() {
    if (!zg_ || zg_->isDispose()) {
        finish();
        return;
    }
    const Ref<ZGameSprite> actor(zg_);
    const auto scene = actor->world();
    if (type == 0) {
        actor->setIsNoUnderAttack(false);
        actor->pause(false);
        actor->setAlpha(1);
        actor->setIsCheckBorder(true);
    }
    double gravity = actor->zml ? actor->zml->gravity : 0;
    // The actor's own gravity goes first, then the scene's, then 0.
    if (gravity == 0 || isNaN(gravity)) gravity = scene ? scene->gravity : 0;
    const double force = scene ? scene->force : 0;

    if (type == 0 && actor->getIsExistLabel(Key(kEndLabel))) {
        // An actor that already shows its arrival has nothing left to wait for.
        if (actor->currPlayLabel() == kEndLabel) {
            finish();
            return;
        }
        actor->setJumpY(0);
        actor->isHoleMovie = false;
        actor->turnDirToTarget();
        // The arrival label is entered before `landHandle` is attached, so that this change does
        // not end the landing at once. `isStarting` stays true until the next label change.
        actor->gotoPlayLabel(std::string(kEndLabel));
        if (actor->zml) actor->zml->setMovie(0, 0, gravity, force);
        actor->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, Function(this, &WinkMoveLogic::landHandle));
        return;
    }
    // Without an arrival label `yp` is passed on unchanged, where the landing above passes 0.
    if (actor->zml) actor->zml->setMovie(0, actor->zml->yp, gravity, force);
    finish();
}

void WinkMoveLogic::landHandle(const Event&) {
    if (zg_) zg_->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, Function(this, &WinkMoveLogic::landHandle));
    finish();
}

void WinkMoveLogic::finish() {
    // Both lists are emptied before their items are touched, so a nested call finds nothing left
    // to stop or dispose.
    for (auto& tween : std::exchange(tv_, {})) {
        if (tween) tween->stop();
    }
    for (const auto& image : std::exchange(imgCatch_, {})) {
        // Each image has a filter of its own, which is detached before it is disposed so that the
        // image never refers to a dead one.
        if (const auto filter = image->filter()) {
            image->setFilter(nullptr);
            filter->dispose();
        }
        Util::disposeDisplay(image);
    }
    if (zg_) zg_->setAlpha(1);
    isStarting = false;
    // Clearing the destination makes the next call without one draw a new spot.
    toX = kNaN;
    // The callback comes last and is taken out of its field first. It runs once, and it may start
    // the next teleport, whose own callback then stays stored.
    if (const Function done = std::exchange(finRet, nullptr)) guardQuietly([&] { done(); });
}

void WinkMoveLogic::dispose() {
    // These steps must come before `zg_` is cleared, as they need it to restore the actor and
    // remove listeners. A running teleport still calls its callback here; one that is only
    // announced drops it uncalled.
    if (isStarting) finish();
    listen(false);
    if (zg_) zg_->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, Function(this, &WinkMoveLogic::landHandle));
    zg_ = nullptr;
    finRet = nullptr;
    Object::dispose();
}

}  // namespace quorin
