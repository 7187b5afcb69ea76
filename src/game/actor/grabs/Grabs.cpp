/*
 * Keeps one actor attached to another and moves it along. The link has two sides, p_zgs_ on the
 * held actor and pastArr on the grabber, and they are set and cleared separately. A refresh on the
 * grabber places those it holds by a rotation point of the current frame, or else by an area box,
 * and then places its attached effects. A pull draws a target in with a tween, and tween and
 * safety timer both end in the same finishing step, which lets the target go before the callback
 * runs.
 */
#include <algorithm>
#include <cmath>
#include <ranges>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Params.h"
#include "ui/ZhengTuo.h"

// The actor: grabs, "past".

namespace quorin {
namespace {

using C = ZGameSprite;

/// A grabber may hold those of at most this share of its own weight, unless its clip says otherwise.
constexpr double kDefaultWeightLimit = 0.8;
/// The pull's safety timer allows this much more than the pull's own time.
constexpr double kPullSafety = 1.5;
/// The pulled actor's height above its aim point, as a share of its standing height.
constexpr double kPullLift = 0.2;
constexpr double kDebugBarWidth = 100;
constexpr double kDebugBarHeight = 10;
constexpr uint32_t kDebugBarColor = 0xFF6600;

const auto kMembers =
    defineClass<C, ZGameClip>(C::kQualifiedName)
        .method("past", &C::past)
        .method("cancelPast", &C::cancelPast, {true})
        .method("cancelPastFun", &C::cancelPastFun)
        .property("p_zgs", &C::p_zgs, &C::setP_zgs)
        .method("addPast", &C::addPast)
        .method("removePast", &C::removePast)
        .method("pastNum", &C::pastNum)
        .method("pastEnable", &C::pastEnable)
        .method("flushPastPosition", &C::flushPastPosition, {10})
        .method("flushThisPastPosition", &C::flushThisPastPosition)
        .method("getARObj", &C::getARObj)
        .method("pastMoveTo", &C::pastMoveTo, {{}, {}, {}, {}, 1, "被吸中"})
        // Scripts find no list while it holds nobody.
        .property(
            "pastArr", [](C& self) { return self.pastArr.empty() ? Value(nullptr) : Value(self.pastArr); },
            [](C& self, std::vector<Ref<ZGameSprite>> held) { self.pastArr = std::move(held); })
        .field("pastTime", &C::pastTime)
        .field("pastIndex", &C::pastIndex)
        .field("pastObj", &C::pastObj)
        .field("pzm", &C::pzm)
        .field("pastLabel", &C::pastLabel)
        .field("isPastMoveLabel", &C::isPastMoveLabel)
        .field("isCancelPast", &C::isCancelPast);

/// Whether the frame's script record carries that flag in its `o_info`.
bool hasFrameFlag(const ZClip& clip, Key flag) {
    // The info may still be raw text, which is parsed on each call, or already a record.
    const Value info = clip.currFrameObj.opt("scriptObj").opt("o_info");
    if (info.isText()) return Util::formatParams(info).has(flag);
    return info.has(flag);
}

/// The player steers it with controls that run.
bool isSteered(const ZGameSprite& actor) {
    return actor.isFighter() && actor.isContralStart && !actor.isContralStop();
}

}  // namespace

// Created on first use. removePast and disposeGrabs ask isMade() first, so that they do not create
// it just to find it empty.
struct ZGameSprite::Grabs : ActorFacet {
    using ActorFacet::ActorFacet;

    void placeOnRotationPoint(const Ref<ZClip>& source, const Value& point, const Ref<ZGameSprite>& grabber);
    void placeOnBox(const Ref<ZGameSprite>& grabber);
    void showDebugBar(const Ref<ZGameSprite>& grabber, const Value& point, const Ref<ZClip>& source);
    void placeEffects();
    void pullFin();

    /// The pending placement refresh.
    ZSetTimeout::Id fpi = 0;
    /// The pull under way: its tween and safety timer, the pulled actor and what to call at its end.
    Ref<Tween> pastT;
    ZSetTimeout::Id pullSafetyId = 0;
    // Set only while a pull is under way; pullFin takes it out, which turns a second finish into a
    // no-op.
    Ref<ZGameSprite> pulled;
    Function pullFinRet;
    // Belongs to the grabber's facet, so those it holds share one bar.
    Ref<Quad> debugPast;
};

// Touches only the held side; addPast enters the actor in the grabber's list. A repeated call with
// the same grabber merely clears isCancelPast, and a change of grabber first releases the old
// hold.
bool ZGameSprite::past(const Value& /*box*/, const Ref<ZGameSprite>& grabber) {
    if (grabber) isCancelPast = false;
    if (grabber == p_zgs_) return true;

    cancelPast(false);
    setP_zgs(grabber);
    return true;
}

// Ends the hold on the held side only: the grabber's pastArr keeps its entry until the grabber
// removes it.
void ZGameSprite::cancelPast(bool /*isRealCancel*/) {
    pzm = nullptr;
    if (p_zgs_) {
        setP_zgs(nullptr);
        setRotation(0);
    }
    // A label here means that pastMoveTo put the actor into a pulled pose. It has to be sent on to
    // 击倒, or it would stay in that pose.
    if (!isPastMoveLabel.empty()) {
        isPastMoveLabel.clear();
        isHoleMovie = false;
        gotoPlayLabel("击倒");
    }
    pastObj = nullptr;
}

void ZGameSprite::cancelPastFun() {
    // past with a grabber and addPast both clear the flag, so a grab renewed after it was set
    // survives this call.
    if (!isCancelPast) return;
    cancelPast();
    for (const auto& held : std::vector(pastArr)) held->cancelPast();
    pastArr.clear();
}

void ZGameSprite::setP_zgs(const Ref<ZGameSprite>& grabber) {
    p_zgs_ = grabber;
    // The display follows only an actor that the player steers at this moment; for others just the
    // link changes.
    if (!ZhengTuo::instance || !isSteered(*this)) return;
    if (grabber) {
        ZhengTuo::instance->show(Ref(this));
    } else {
        ZhengTuo::instance->hidden();
    }
}

void ZGameSprite::addPast(const Ref<ZGameSprite>& gs) {
    pastTime = ZSetTimeout::localNow();
    pastIndex = currentFrame();
    isCancelPast = false;
    if (gs && std::ranges::count(pastArr, gs) == 0) pastArr.push_back(gs);
}

// Stops the pull's tween but not its safety timer, so pullFin still comes and clears the pull.
void ZGameSprite::removePast(const Ref<ZGameSprite>& gs) {
    std::erase(pastArr, gs);
    if (grabs_.isMade() && grabs_->pastT) AnimationClock::remove(grabs_->pastT);
}

bool ZGameSprite::pastEnable(const Ref<ZGameSprite>& ug, double num) const {
    if (!ug || mcObj_.opt("property").isAbsent()) return true;

    // NaN stands for "no limit given" and falls back to the clip's `zts`, then to the default.
    double limit = num;
    if (isNaN(limit)) limit = clipProperty("zts").numberOr(kDefaultWeightLimit);
    // At a limit of 0.8, a weight of 80 against 100 is allowed and 90 is not. Because the
    // comparison is negated, a ratio that is NaN counts as allowed.
    return !(ug->bodyWeight() / bodyWeight() > limit);
}

// Placement.

void ZGameSprite::flushPastPosition(double delay) {
    // Requests that come while a refresh is pending share its timer, which calls back with a delay
    // of 0 and does the work once.
    if (delay != 0) {
        if (grabs_->fpi == 0)
            grabs_->fpi = ZSetTimeout::setTimeout(Function(this, &C::flushPastPosition), delay, 0);
        return;
    }
    grabs_->fpi = 0;
    // Goes over a copy, since placing a held actor can run code that changes the list.
    for (const auto& held : std::vector(pastArr) | std::views::reverse)
        guardQuietly([&] { held->flushThisPastPosition(); });
    grabs_->placeEffects();
}

void ZGameSprite::Grabs::placeEffects() {
    for (const AttachedEffect& effect : std::vector(actor.addEffectCatch)) {
        if (!effect.zm || effect.zm->isDispose()) continue;
        // icoX is mirrored with the direction. In height, y 500, jumpY -100, a stored height of
        // 120, scaleY 1 and icoY 0 give 280.
        effect.zm->setX(actor.x() + actor.icoX * actor.gameDirection());
        effect.zm->setY(actor.y() + actor.jumpY() - effect.h * actor.scaleY() + actor.icoY);
    }
}

void ZGameSprite::flushThisPastPosition() {
    const Ref<ZGameSprite> grabber = p_zgs_;
    if (!grabber) return;

    const auto holder = pastObj.opt("zm").as<ZClip>();
    const Ref<ZClip> source = holder ? holder : Ref<ZClip>(grabber);
    // Each refresh sets the held actor back to the same early frame.
    gotoPlay(beginFrame + 1);

    const Value table = source->mcObj().opt("areaRotation");
    const Value point = table.isPresent() ? table[source->currentFrame()] : Value();
    if (point.isPresent()) {
        grabs_->placeOnRotationPoint(source, point, grabber);
    } else {
        grabs_->placeOnBox(grabber);
    }
}

// Puts the held actor on a point that the source clip defines for its current frame, taking over
// the point's rotation as well.
void ZGameSprite::Grabs::placeOnRotationPoint(const Ref<ZClip>& source, const Value& point,
                                              const Ref<ZGameSprite>& grabber) {
    if (isDebugArea) showDebugBar(grabber, point, source);

    const auto layer = actor.parent();
    Point target;
    const double r = point["r"].toNumber();
    // getARObj has already applied the grabber's own transform, so its result lies in the space of
    // the grabber's parent and is converted from there. The other branch starts from the source
    // clip's local space.
    if (r != 0 && source == grabber) {
        const Value turned = grabber->getARObj(point);
        double rotation = turned["r"].toNumber();
        if (hasFrameFlag(*grabber, "粘贴角度反转")) rotation += kPi;
        actor.setRotation(rotation);
        target = grabber->parent() && layer
                     ? grabber->parent()->localTo(layer, {turned["x"].toNumber(), turned["y"].toNumber()})
                     : Point{turned["x"].toNumber(), turned["y"].toNumber()};
    } else {
        actor.setRotation(r);
        const Point local{point["x"].toNumber(), point["y"].toNumber()};
        target = layer ? source->localTo(layer, local) : source->localToGlobal(local);
    }

    // Lets the actor's own 坐标点, not its origin, land on the target. If that point lies 10 right of
    // and 40 above the origin, the target moves 10 left and 40 down. The rotation must be set
    // before, as it is part of the matrix.
    if (const Value own = actor.getCurrPositionByName("坐标点"); own.isPresent()) {
        const Point inParent =
            actor.transformationMatrix().transformPoint({own["x"].toNumber(), own["y"].toNumber()});
        target.x -= inParent.x - actor.x();
        target.y -= inParent.y - actor.floorY();
    }
    const double wanted = target.x;
    actor.moveToX(wanted);
    // The actor's y stays on its lane; the vertical part of the placement goes into jumpY.
    actor.setJumpY(target.y - actor.y());
    // If moveToX left the actor short of the wanted place, the difference is passed to the
    // grabber: wanted 1000 and reached 980 gives -20.
    if (!actor.isNoMoveX && grabber->isFighter()) grabber->addOppsitMove(actor.x() - wanted);
}

// Centres the actor on the grabber's area box and leaves it where it is when there is no box.
void ZGameSprite::Grabs::placeOnBox(const Ref<ZGameSprite>& grabber) {
    const Value box = grabber->getFormatAreaObj(actor.pastObj);
    if (box.isAbsent()) return;

    const double wanted = box["x"].toNumber() + toInt(box["w"].toNumber() / 2);
    actor.moveToX(wanted);
    // A box at y 300 with height 60, a grabber at y 500 and an actor 100 high give 300 - 500 + 30
    // + 50 = -120.
    actor.setJumpY(box["y"].toNumber() - grabber->y() + toInt(box["h"].toNumber() / 2) +
                   toInt(actor.height() / 2));
    if (!actor.isNoMoveX && grabber->isFighter()) grabber->addOppsitMove(actor.x() - wanted);
}

void ZGameSprite::Grabs::showDebugBar(const Ref<ZGameSprite>& grabber, const Value& point,
                                      const Ref<ZClip>& source) {
    auto& bar = grabber->grabs_->debugPast;
    if (!bar) bar = make<Quad>(kDebugBarWidth, kDebugBarHeight, kDebugBarColor);
    const Point at = source->localTo(grabber, {point["x"].toNumber(), point["y"].toNumber()});
    bar->setPosition(at);
    bar->setRotation(point["r"].toNumber());
    if (bar->parent() != grabber) grabber->addChild(bar);
}

// Carries the point through the actor's transform as a matrix, so that mirroring affects the angle
// too: r 0 under a horizontal flip comes back as pi.
Value ZGameSprite::getARObj(const Value& ar) const {
    const Matrix matrix = Matrix::rotation(ar["r"].toNumber())
                              .translated(ar["x"].toNumber(), ar["y"].toNumber())
                              .then(transformationMatrix());
    return Value::record({{"x", matrix.tx}, {"y", matrix.ty}, {"r", std::atan2(matrix.b, matrix.a)}});
}

// Pulls.

bool ZGameSprite::pastMoveTo(std::string_view pointID, double time, const Ref<ZGameSprite>& zg,
                             const Function& finRet, int /*uPositionType*/, std::string label) {
    if (!zg) return false;
    // A target without the asked label is shown in the last pose of 击倒落地 instead, and held still
    // there.
    const bool isFrozen = !zg->getIsExistLabel(label);
    if (isFrozen) label = "击倒落地";

    const Value point = getCurrPositionByName(pointID);
    const auto scene = world();
    // All refusals come before the first change to the target, so a false result leaves it
    // untouched.
    if (point.isAbsent() || zg->p_zgs() || zg->isDie || !pastEnable(zg) || !zg->getIsExistLabel(label))
        return false;

    Point target = localToGlobal({point["x"].toNumber(), point["y"].toNumber()});
    if (scene && scene->mosterSp) target = scene->mosterSp->globalToLocal(target);

    // A target from a lane higher on the screen keeps its visible height: from y 400 to y 450 it
    // gets jumpY -50.
    if (zg->line() != line()) {
        const double oldY = zg->y();
        zg->assignLine(line());
        zg->setJScale(std::abs(jScale()));
        zg->setY(y());
        if (oldY < y()) zg->setJumpY(oldY - y());
    }

    if (x() > zg->x()) {
        zg->turnRight(true);
    } else {
        zg->turnLeft(true);
    }
    // Under attack first: that cancels what it does, and would let go of a pose kept before.
    zg->setIsUnderAttack(true);
    zg->isHoleMovie = false;
    const Value record = zg->gotoPlayLabel(label);
    zg->isPastMoveLabel = label;
    zg->setIsCheckBorder(false);
    zg->isCheckWorldBorder = false;
    if (isFrozen) {
        const int end = record.opt("end").toInt();
        // The label's end frame less one is the pose to hold; an end of 0 falls back to the clip's
        // frame count.
        zg->gotoStop((end != 0 ? end : zg->totalFrame() - 1) - 1);
    }

    // Sets the link directly, since past would go through cancelPast and undo the pose just given.
    zg->setP_zgs(Ref(this));
    if (std::ranges::count(pastArr, zg) == 0) pastArr.push_back(zg);

    const double stand = zg->waitHeight() * zg->scaleY();
    // The target is pulled lying on its side. With a standing height of 200, its aim is offset by
    // 40 and its present height shifted by 100 to suit the turned body.
    const double targetHeight = target.y - y() + stand * kPullLift;
    zg->setRotation(zg->gameDirection() > 0 ? kPi / 2 : -kPi / 2);
    zg->setJumpY(zg->jumpY() + toInt(stand / 2));

    // An earlier pull is finished first, so that its actor is released and its callback runs
    // before the fields are overwritten.
    if (grabs_->pulled) grabs_->pullFin();
    grabs_->pulled = zg;
    grabs_->pullFinRet = finRet;
    const Function fin = grabs_->bind(&Grabs::pullFin);
    const auto tween = make<Tween>(Value(zg), time, TweenOptions{.transition = "easeIn", .onComplete = fin});
    tween->animate([zg] { return zg->x(); }, [zg](double v) { zg->setX(v); }, target.x);
    tween->animate([zg] { return zg->jumpY(); }, [zg](double v) { zg->setJumpY(v); }, targetHeight);
    grabs_->pastT = tween;
    // The tween counts in seconds and the timer in milliseconds: a pull of 0.4 gets a limit of 600
    // ms.
    grabs_->pullSafetyId = ZSetTimeout::setTimeout(fin, time * 1000 * kPullSafety);
    tween->start();

    if (isSteered(*zg)) ZhengTuo::getInstance()->show(zg);
    return true;
}

// Takes the state out before anything else runs, so that the callback may begin a new pull without
// losing it. The callback is skipped if the actor has been disposed.
void ZGameSprite::Grabs::pullFin() {
    const Ref<ZGameSprite> zg = std::exchange(pulled, nullptr);
    const Function finRet = std::exchange(pullFinRet, nullptr);
    if (pastT) AnimationClock::remove(pastT);
    Tween::cancel(pastT);
    ZSetTimeout::clearTimeout(std::exchange(pullSafetyId, 0));
    if (!zg || actor.isDispose()) return;

    guardQuietly([&] { zg->cancelPast(); });
    if (finRet) guard("pastFinErr:", [&] { finRet(zg); });
}

void ZGameSprite::disposeGrabs() {
    if (grabs_.isMade()) {
        ZSetTimeout::clearTimeout(std::exchange(grabs_->fpi, 0));
        ZSetTimeout::clearTimeout(std::exchange(grabs_->pullSafetyId, 0));
        if (grabs_->pastT) AnimationClock::remove(grabs_->pastT);
        Tween::cancel(grabs_->pastT);
        // Dropped without a call: a pull cut off by disposal does not report its end.
        grabs_->pulled = nullptr;
        grabs_->pullFinRet = nullptr;
        if (const auto bar = std::exchange(grabs_->debugPast, nullptr)) bar->removeFromParent(true);
    }
    // Those that it holds are let go, or a pull or a throw would leave them frozen for good.
    for (const auto& held : std::vector(pastArr)) guardQuietly([&] { held->cancelPast(); });
    pastArr.clear();
    // The other direction of the link: the actor also leaves the list of whoever holds it, so that
    // no refresh there reaches it any more.
    if (p_zgs_) std::erase(p_zgs_->pastArr, Ref(this));
    p_zgs_ = nullptr;
    pastObj = nullptr;
    pzm = nullptr;
}

}  // namespace quorin
