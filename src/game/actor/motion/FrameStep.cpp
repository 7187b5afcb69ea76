/*
 * Drives an actor through its frames: advanceTime spreads the next frame's root motion over the
 * ticks, moveHandle settles what is left of it and prepares the following stretch, and
 * enterFrameHandle carries out what a new frame holds, from skill time and camera to script flags
 * and impulses. Between calls the state lies in tweenObj, moveYObj, powerFrameObject and aldObj.
 * Moves, labels and events can end the actor, so the steps test isDispose after them and stop.
 * Frame records double as caches for parsed and scaled values. Scales, entry into the world,
 * overhead light and effects lifted out of the clip are handled here as well.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/CheckFloorY.h"
#include "game/world/FireEffectLogic.h"
#include "game/world/JumpLineLogic.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The actor: the frame step.

namespace quorin {
namespace {

using C = ZGameSprite;

/// A frame's shake when it gives no strength, power or punch zoom.
constexpr double kShakeNum = 5;
constexpr double kShakeZoom = 1.02;
/// The zoom of "cameraIn", and how long it holds for a followed actor and for another, in ms.
constexpr double kCameraInScale = 1.5;
constexpr double kCameraInFollowedMs = 1000;
constexpr double kCameraInOtherMs = 100;
/// Border and height limits of the frame flags, in design pixels.
constexpr double kBehindBorder = 500;
constexpr double kSoundWaveMs = 200;
/// The impulse of a frame takes over from the motion over this camera time.
constexpr double kImpulseCameraTime = 0.5;
constexpr double kLightSize = 5;
constexpr std::string_view kLightBlend = "oneMinusSourceColor_one";

double numberOr(const Value& record, Key key, double fallback) {
    // A missing entry and one that is no number both read as NaN, and so both give the fallback.
    const double number = record.opt(key).numberOr(kNaN);
    return isNaN(number) ? fallback : number;
}

/// A record key made of a prefix and a scale, such as "s_1.5", built again only when the scale changes, so
/// that the frame step does not format a number at every frame.
class ScaleKey {
public:
    explicit ScaleKey(std::string_view prefix) : prefix_(prefix) {}
    Key of(double scale) {
        // Written as a negated equality so that the NaN it starts with counts as a change and the
        // first call builds the text.
        if (!(scale == scale_) || text_.empty()) {
            scale_ = scale;
            text_ = Text::of(std::string(prefix_) + quorin::toText(scale));
        }
        return text_;
    }

private:
    // Only a view, so the prefix must outlive the key; the literals given to the two members below
    // do.
    std::string_view prefix_;
    double scale_ = kNaN;
    Text text_;
};

/// Takes one step of an interpolation off its remainder `key`; gives the step.
double takeStep(const Value& tween, Key total, Key key, double share) {
    const double remaining = tween.opt(key).numberOr(0);
    if (remaining == 0) return 0;
    // Steps are measured from the fixed total, not from what remains. A total of 10 with a share
    // of 0.4 gives 4, 4 and then the last 2, so the sum is exact and the motion never overshoots.
    double step = tween.opt(total).numberOr(0) * share;
    if (std::abs(remaining) < std::abs(step)) {
        step = remaining;
        tween.set(key, 0);
    } else {
        tween.set(key, remaining - step);
    }
    return step;
}

/// Where the hero's own root motion from `fromX` toward `toX` ends on the ground while no move key is held:
/// short of the near rim of a pit on his lane, as the world's border stops it. A blow's step carries him up
/// to the edge and no further; walking and running, which hold a move key, and jumps still take him over
/// it. Striking on at a foe who had turned him round, a player whose revive had just stood him on the rim
/// was carried back into the pit by his own combo.
double heroStepShortOfPits(const ZGameSprite& a, double fromX, double toX) {
    const auto role = RoleInfo::instance;
    // The limit holds for the user's own actor on the ground with no move key held; all others get
    // `toX` back unchanged.
    if (!role || role->user().get() != &a || a.jumpY() != 0 || a.keyX != 0) return toX;
    const auto scene = a.placedWorld();
    if (!scene) return toX;
    const int lane = a.line();
    // An actor already over a pit is not held back, as the limit would keep him from getting out
    // of it.
    if (CheckFloorY::pitBetween(*scene, lane, fromX, fromX).isRecord()) return toX;
    const Value pit = CheckFloorY::pitBetween(*scene, lane, fromX, toX);
    if (!pit.isRecord()) return toX;
    constexpr double kShortOfRim = 1;
    // With a pit from 300 to 400, a step from 250 to 320 ends at 299, and a step from 450 to 380
    // ends at 401.
    return toX > fromX ? std::min(toX, pit["x"].toNumber() - kShortOfRim)
                       : std::max(toX, pit["x2"].toNumber() + kShortOfRim);
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("moveHandle", &C::moveHandle)
                          .method("enterFrameHandle", &C::enterFrameHandle)
                          .method("mcNameHandle", &C::mcNameHandle)
                          .property("rTimeScale", &C::rTimeScale)
                          .property("world", &C::world, &C::setWorld)
                          .method("setCurrLabelObj", &C::setCurrLabelObj)
                          .method("light", &C::light)
                          .method("effectFrameComplete", &C::effectFrameComplete)
                          .method("flushLight", &C::flushLight)
                          .method("showDebugBuffer", &C::showDebugBuffer)
                          .staticField("moveID", &C::moveID)
                          .property("zml", [](C& actor) { return actor.zml; })
                          .field("isSetWorld", &C::isSetWorld)
                          .field("worldScale", &C::worldScale)
                          .field("scaleNum", &C::scaleNum)
                          .field("isAutoSkip", &C::isAutoSkip)
                          .field("parentFrame", &C::parentFrame)
                          .field("parentEnterFrameTime", &C::parentEnterFrameTime)
                          .field("actPassTime", &C::actPassTime)
                          .field("tweenObj", &C::tweenObj)
                          .field("moveYObj", &C::moveYObj)
                          .field("powerFrameObject", &C::powerFrameObject)
                          .field("aldObj", &C::aldObj)
                          .field("targetMovePoint", &C::targetMovePoint)
                          .field("isMovieTarget", &C::isMovieTarget)
                          .field("targetXLen", &C::targetXLen)
                          .field("targetYLen", &C::targetYLen)
                          .field("moveAddR", &C::moveAddR)
                          .field("delayPlayHoldMove", &C::delayPlayHoldMove)
                          .field("currSkill", &C::currSkill)
                          .property("fel", [](C& actor) { return actor.fel; })
                          .field("checkFireEffect", &C::checkFireEffect)
                          .field("topLight", &C::topLight);

}  // namespace

struct ZGameSprite::FrameStep : ActorFacet {
    using ActorFacet::ActorFacet;

    void interpolate(double time);
    void prepareTween(int frame, const Value& scaled);
    void nextFrameMove(const Value& scaled, int frame);
    void passSkillTime();
    void frameCamera();
    /// False when the actor ended on the way.
    bool runScript(const Value& script);
    void shake(const Value& entry) const;
    void cameraIn();
    void cameraInBack();
    void comboWindow(const Value& script);
    void infoFlags(const Value& flags);
    void changeLane();
    void followLane();
    /// False when the step has ended on the way: the actor is gone, or a queued impulse ran the step again.
    bool impulse(const Value& record, const Value& previous, bool isQueued);
    Value scaledImpulse(const Value& record) const;
    void aim(const Value& scaled);
    void initHandle();
    void effectComplete(const Event& event);

    /// Cache keys of the frame shifts by the actor's scale, and of the shake strength by the scene's.
    ScaleKey shiftKey{"s_"};
    // Mutable because shake is const and still renews the text when the scene's scale changes.
    mutable ScaleKey shakeKey{"p_"};
};

// The clock.

void ZGameSprite::advanceTime(double time) {
    // Keeps the actor alive through the tick, since a move inside it may drop the last other
    // reference.
    const Ref<ZGameSprite> self(this);
    guardQuietly([&] {
        frameStep_->interpolate(time);
        // The base class must not advance a clip that its own motion has just ended.
        if (isDispose()) return;
        ZGameClip::advanceTime(time);
    });
}

// The root motion of the coming frame is spread over the ticks until it is shown.
void ZGameSprite::FrameStep::interpolate(double time) {
    ZGameSprite& a = actor;
    // Held locally, because the moves below may replace or clear the member while the step still
    // works on this record.
    const Value tween = a.tweenObj;
    if (tween.isPresent() && time != 0) {
        // The part of the stretch that this tick covers: 0.016 s of a 0.04 s stretch at time scale
        // 1 is 0.4. A missing or zero time gives NaN or infinity, and the motion is then left
        // alone.
        const double share = time * a.rTimeScale() / tween.opt("time").numberOr(kNaN);
        if (std::isfinite(share)) {
            const double dx = takeStep(tween, "x", "mx", share);
            // Root motion is stored as forward distance, so the facing and the clip's own
            // direction turn it into a change of x.
            if (dx != 0) a.moveToX(heroStepShortOfPits(a, a.x(), a.x() + dx * a.gameDirection() * a.mcDir));
            if (a.isDispose()) return;
            // Here the vertical part changes the height above the ground. The glide below moves
            // the ground position itself and has no pits to heed.
            const double dy = takeStep(tween, "y", "my", share);
            if (dy != 0) a.setJumpY(a.jumpY() + dy);
            if (a.isDispose()) return;
        }
    }
    const Value glide = a.moveYObj;
    if (glide.isPresent() && glide.opt("my").numberOr(0) != 0 && time != 0) {
        const double share = time * a.rTimeScale() / glide.opt("time").numberOr(kNaN);
        if (std::isfinite(share)) {
            const double dy = takeStep(glide, "y", "my", share);
            if (dy != 0) a.setY(a.y() + dy);
        }
    }
}

void ZGameSprite::moveHandle(const Value& move) {
    if (!placedWorld() || move.isAbsent()) return;
    const Ref<ZGameSprite> self(this);
    double targetX = kNaN;
    const Value tween = tweenObj;
    // The same id means that the ticks have been working on this very move, so only the rest is
    // due. Of a shift of 10 with 8 already walked, `mx` holds 2; without a matching tween the
    // whole 10 is applied.
    if (tween.isPresent() && tween.opt("id") == move.opt("id") && move.opt("id").isPresent()) {
        // What the ticks have not moved yet.
        if (const double mx = tween.opt("mx").numberOr(0); mx != 0)
            targetX = x() + mx * gameDirection_ * mcDir;
        if (const double my = tween.opt("my").numberOr(0); my != 0) setJumpY(jumpY() + my);
    } else {
        if (move.has("x")) targetX = x() + move["x"].toNumber() * gameDirection_ * mcDir;
        if (move.has("y")) setJumpY(jumpY() + move["y"].toNumber());
    }
    if (isDispose()) return;
    // Cleared before the move, so that a tick reached from it cannot take the same remainder
    // again.
    tweenObj = nullptr;
    if (!isNaN(targetX)) moveToX(heroStepShortOfPits(*this, x(), targetX));
    if (isDispose()) return;
    if (isDebugArea) flushDebugArea();

    // A move of type 1 prepares no motion for the frame after it.
    if (move.opt("moveType") == 1) return;
    const int next = currentFrame() + 1;
    if (totalFrame() > next) {
        // The shift is delivered through a callback, so nextFrameMove has to test for itself
        // whether the actor still exists.
        getFrameMoveObj(next, frameStep_->bind(&FrameStep::nextFrameMove), {Value(next)});
    }
}

void ZGameSprite::FrameStep::nextFrameMove(const Value& scaled, int frame) {
    if (scaled.isAbsent() || actor.isDispose()) return;
    prepareTween(frame, scaled);
}

void ZGameSprite::FrameStep::prepareTween(int frame, const Value& scaled) {
    ZGameSprite& a = actor;
    // The records are kept per clip and scale, so an id once given stays with its record.
    if (scaled.opt("time").isAbsent()) {
        const double frameMs = a.mcObj().opt("frameTime").numberOr(a.frameTime);
        // In seconds, to match the tick: a frame time of 40 ms and a frame one ahead give 0.04.
        scaled.set("time", frameMs / 1000 * (frame - a.currentFrame()));
        scaled.set("id", moveID++);
        scaled.set("frameID", frame);
    }
    // The remainders go into a copy. The cached record keeps its full `x` and `y` for the next
    // time the frame is played, and its id lets moveHandle recognise the copy.
    const Value tween = scaled.shallowCopy();
    tween.set("mx", scaled.opt("x").numberOr(0));
    tween.set("my", scaled.opt("y").numberOr(0));
    a.tweenObj = tween;
}

// The step of each new frame.

void ZGameSprite::enterFrameHandle() {
    const Ref<ZGameSprite> self(this);
    // Passing time may release a delayed skill and so end the actor; hence the test that follows.
    frameStep_->passSkillTime();
    if (isDispose()) return;
    if (shadowType() == 1 && shadowImg && visible()) {
        guardQuietly([&] {
            flushShadowLight();
            flushShadowPosition();
        });
    }
    // Stands before the test for a new frame, so zoom and named points are looked at on each pass;
    // checkPosition sees to it that a split still happens once.
    frameStep_->frameCamera();
    if (isDispose()) return;

    const Value frame = currFrameObj;
    // A frame shown again does nothing more, unless queued impulses are still waiting.
    if (frame.isAbsent() || (currentFrame() == parentFrame && powerFrameObject.isAbsent())) return;
    areaHandle(frame.opt("area"));
    if (isDispose()) return;
    // Set before the script runs, so a pass that re-enters from there takes this frame as already
    // handled.
    parentFrame = currentFrame();

    const Value script = frame.opt("scriptObj");
    if (script.isPresent() && !frameStep_->runScript(script)) return;

    Value record = script;
    Value previous;
    bool isQueued = false;
    if (powerFrameObject.isPresent()) {
        const Value queue = powerFrameObject.opt("arr");
        const int index = powerFrameObject.opt("curr").intOr(0);
        // Each pass takes one queued record in place of the frame's script. With two in the queue,
        // `curr` goes from 0 to 1 to 2; at 2 the queue is dropped and the script serves as the
        // record again.
        if (queue.isList() && index < queue.size()) {
            powerFrameObject.set("curr", index + 1);
            previous = script;
            record = queue[index];
            isQueued = true;
        } else {
            powerFrameObject = nullptr;
        }
    }
    // Compared by identity with the last record marked `ald`, so a looping frame does not apply
    // such a record twice running.
    if (record.isAbsent() || (aldObj.isPresent() && record.same(aldObj))) return;
    if (record.opt("ald").truthy()) aldObj = record;
    if (!frameStep_->impulse(record, previous, isQueued) || isDispose()) return;
    // Whatever the record moves, it may let the boxes strike again.
    if (record.opt("isHit").truthy()) {
        clearPassHit();
        checkAld();
    }
}

void ZGameSprite::FrameStep::passSkillTime() {
    ZGameSprite& a = actor;
    const double now = Clock::now();
    // The clock only tells whether time has moved on; what is added is the length of a frame. Two
    // passes at the same reading count once, and the first pass, with NaN, adds nothing.
    if (!isNaN(a.parentEnterFrameTime) && now > a.parentEnterFrameTime) {
        const double frameMs = a.mcObj().opt("frameTime").numberOr(a.frameTime);
        if (const Value skill = a.currSkillObj(); skill.isRecord()) {
            skill.set("passTime", skill.opt("passTime").numberOr(0) + frameMs);
            a.checkDelaySoHandle();
        }
        if (a.actplayStart) a.actPassTime = givenOr(a.actPassTime, 0) + frameMs;
    }
    a.parentEnterFrameTime = now;
}

void ZGameSprite::FrameStep::frameCamera() {
    ZGameSprite& a = actor;
    const Value infos = a.mcObj().opt("frameInfo");
    const Value info = infos.isAbsent() ? Value() : infos.get(Value(a.currentFrame()));
    if (!info.isRecord()) return;

    const auto scene = a.placedWorld();
    // Frame zooms apply only to the actor that the camera follows, and they give way to a zoom set
    // by the story.
    if (info.has("镜头") && scene && a.isCameraFollow && a.isFollowCamera && !scene->isStoryCameraScale) {
        scene->cameraScale2(info["镜头"].toNumber(), 0.05, 0.2);
        a.isCameraModify = true;
    }
    if (info.has("position")) {
        const Value points = info["position"];
        const Value parsed = a.checkPosition(points.isText() ? json::parse(points.view()) : points);
        // The parsed points take the place of the text, so later passes of the frame need not
        // parse it again.
        if (points.isText() && parsed.isPresent()) info.set("position", parsed);
    }
}

bool ZGameSprite::FrameStep::runScript(const Value& script) {
    ZGameSprite& a = actor;
    if (script.has("n_h")) {
        if (!a.isPlay()) {
            a.delayPlayHoldMove = 1;
        } else {
            a.isHoleMovie = false;
        }
    }
    if (script.has("shake")) shake(script);
    if (script.has("n_c")) a.currType = 3;
    if (script.has("cameraIn")) cameraIn();
    // Tested between the parts because the combo window and the flags play labels, run skills and
    // change lanes on the same actor.
    if (a.isDispose()) return false;
    comboWindow(script);
    if (a.isDispose()) return false;

    Value flags = script.opt("o_info");
    if (flags.isText()) {
        // Read once: the record takes the place of its text for every later pass of the frame.
        flags = Util::formatParams(flags);
        if (flags.isRecord()) script.set("o_info", flags);
    }
    if (flags.isRecord()) infoFlags(flags);
    return !a.isDispose();
}

void ZGameSprite::FrameStep::shake(const Value& script) const {
    ZGameSprite& a = actor;
    const auto scene = a.placedWorld();
    if (!scene) return;
    const Value entry = script["shake"];
    const double num = numberOr(entry, "num", kShakeNum);
    const double zoom = numberOr(entry, "s", kShakeZoom);
    double power = 0;
    if (entry.isRecord()) {
        // The converted strength is kept in the entry under a key with the scene's scale, such as
        // "p_1.5", so another scale gets its own value instead of a stale one.
        const Key key = shakeKey.of(scene->bgScale());
        power = entry.opt(key).numberOr(kNaN);
        if (isNaN(power)) {
            // Divided by the background's scale, so a zoomed scene is given a smaller number: a
            // `p` of 6 with a power scale of 0.5 and a background scale of 1.5 gives 2.
            power = numberOr(entry, "p", 0) * Util::powerScale / scene->bgScale();
            // A background scale of zero would give infinity or NaN; such a shake has no power.
            if (!std::isfinite(power)) power = 0;
            entry.set(key, power);
        }
    }
    scene->shake(num, a.timeScale(), power, zoom);
}

void ZGameSprite::FrameStep::cameraIn() {
    ZGameSprite& a = actor;
    const auto scene = a.placedWorld();
    // `delayBackCamera` is NaN while no return is pending. A zoom on its way back, or one set by
    // the story, is not interrupted.
    if (!scene || !isNaN(scene->delayBackCamera) || scene->isStoryCameraScale) return;
    scene->cameraScale(kCameraInScale, a.cameraX(), a.cameraY(), 0.05);
    ZSetTimeout::setTimeout(bind(&FrameStep::cameraInBack),
                            a.isCameraFollow ? kCameraInFollowedMs : kCameraInOtherMs);
}

void ZGameSprite::FrameStep::cameraInBack() {
    // World, actor and camera are looked at anew, as each may have changed while the timer ran.
    const auto scene = actor.placedWorld();
    if (!scene || actor.isDispose() || !actor.isCameraFollow) return;
    if (scene->isStoryCameraScale || !isNaN(scene->delayBackCamera)) return;
    scene->backCamerScale();
}

// The combo window of the frame.
void ZGameSprite::FrameStep::comboWindow(const Value& script) {
    ZGameSprite& a = actor;
    if (script.has("c_t")) {
        const std::string value = script["c_t"].str();
        const Value queued = a.delaySo;
        // 检测 runs a queued skill and opens the window. With any other value a queued skill runs
        // only if its `delay` is 覆盖, and with nothing queued the value becomes the label for the
        // next click.
        if (value == "检测") {
            if (queued.isPresent()) {
                a.execSoFun(queued, false);
                // A plain actor has nothing to start it with.
                if (!a.isFighter() && a.delaySo.same(queued)) a.delaySo = nullptr;
            }
            a.isExecsoType = 1;
        } else if (queued.isPresent()) {
            if (queued.opt("delay") == "覆盖") {
                a.execSoFun(queued, false);
                a.isExecsoType = 1;
            }
        } else {
            a.setClickGotoLabel(value);
        }
        if (a.isDispose()) return;
    }
    // Closing comes after opening, so a frame with both ends closed. Both ways of closing clear
    // the click label and differ in the state they leave, 0 or -1; if both are given, `c_e` wins.
    if (script.has("c_e")) {
        a.isExecsoType = 0;
        a.setClickGotoLabel("");
    } else if (script.has("c_e_f")) {
        a.isExecsoType = -1;
        a.setClickGotoLabel("");
    }
}

void ZGameSprite::FrameStep::infoFlags(const Value& flags) {
    ZGameSprite& a = actor;
    const auto scene = a.placedWorld();
    if (flags.has("特效火")) {
        if (!a.fel) a.fel = make<FireEffectLogic>(Ref(&a), a.timeScale());
        // Height is negative upwards, so this holds when the actor is low enough. Higher up, or
        // without a world, the request is left in `checkFireEffect`.
        if (scene && a.jumpY() > scene->MIN_JUMP_FIRE) {
            a.fel->start();
        } else {
            a.checkFireEffect = true;
        }
    }
    if (a.isFighter() && flags.has("跟踪跳界")) followLane();
    if (a.isFighter() && flags.has("跳界")) changeLane();
    if (a.isFighter() && flags.has("背后边界跳界") && scene) {
        // The room behind the actor's back: facing right it reaches to the left border, otherwise
        // to the right one. At x 200 with the left border at 0 and a power scale of 0.5, 200 is
        // below the limit of 250 and the lane changes.
        const double border = a.gameDirection() == 1 ? a.x() - scene->leftBorder : scene->rightBorder - a.x();
        if (border < toInt(kBehindBorder * Util::powerScale)) changeLane();
    }
    if (a.isDispose()) return;
    // Handled after the starting flag, so a frame that carries both ends with the fire stopped and
    // no request pending.
    if (flags.has("停特效火")) {
        if (a.fel) a.fel->stop();
        a.checkFireEffect = false;
    }
    if (flags.has("声波") && scene) scene->soundWave({a.x(), a.superY() - a.height()}, kSoundWaveMs);
    if (flags.has("技能")) a.currSkill = flags["技能"].str();
}

void ZGameSprite::FrameStep::changeLane() {
    actor.getJumpLineLogic()->jump();
    // The jump itself may end the actor, and then no event is sent.
    if (!actor.isDispose()) actor.dispatchEventWith(EVENT_JUMP_LINE);
}

// Into the lane of the one it fights.
void ZGameSprite::FrameStep::followLane() {
    ZGameSprite& a = actor;
    const Ref<ZGameSprite> target = a.ai ? a.ai->target : nullptr;
    if (target) {
        // With a target, lanes are compared by the layer that holds each actor. The search below
        // compares lane numbers instead.
        if (target->parent() != a.parent()) changeLane();
        return;
    }
    const auto scene = a.placedWorld();
    if (!scene) return;
    // A copy, because changing lanes while walking the scene's own list could alter it.
    const auto persons = scene->persons;
    for (auto it = persons.rbegin(); it != persons.rend(); ++it) {
        bool isDecided = false;
        guardQuietly([&] {
            const Ref<ZGameSprite> person = *it;
            if (!person || person->group() == a.group()) return;
            // Set before the lane change: the first member of another group, counted from the end
            // of the list, settles the matter even if it shares the lane or the change fails. An
            // entry that fails earlier is passed over.
            isDecided = true;
            if (person->line() != a.line()) changeLane();
        });
        if (isDecided) return;
    }
}

// Impulses.

Value ZGameSprite::FrameStep::scaledImpulse(const Value& record) const {
    const double unit = Util::powerScale;
    const auto scene = ZWorld::instance;
    if (scene) {
        // The world keeps the converted record by impulse and unit, so the same record comes back
        // on later passes together with what impulse and aim have written into it.
        if (const Value known = scene->getPOScale(record, unit); known.isPresent()) return known;
    }
    const double mpx = record.opt("px").numberOr(0) * unit;
    const double mpy = record.opt("py").numberOr(0) * unit;
    // The distance stands twice: aim rewrites `px` and `py`, while `mpx` and `mpy` keep the plain
    // values for the first shift on the ground.
    const Value scaled = Value::record({{"mpx", mpx},
                                        {"mpy", mpy},
                                        {"px", mpx},
                                        {"py", mpy},
                                        {"sx", record.opt("sx").numberOr(0) * unit},
                                        {"sy", record.opt("sy").numberOr(0) * unit}});
    if (record.has("sye")) scaled.set("sye", record["sye"]);
    const Value motion = record.opt("p_o");
    // Kept under a name of its own, as `gravity` is written afresh by impulse and then stretched
    // by aim.
    if (motion.has("gravity")) scaled.set("ownGravity", motion["gravity"].toNumber() * unit);
    if (motion.has("force")) scaled.set("ownForce", motion["force"].toNumber() * unit);
    if (scene) scene->setPOScale(record, unit, scaled);
    return scaled;
}

bool ZGameSprite::FrameStep::impulse(const Value& record, const Value& previous, bool isQueued) {
    ZGameSprite& a = actor;
    const auto scene = a.placedWorld();
    if (!record.has("px") && !record.has("py")) {
        // A record without an impulse may still shift the drawing, which needs the motion object
        // but no world.
        if (!a.zml || (!record.has("sx") && !record.has("sy") && !record.has("sye"))) return true;
        // Shifts are drawn against the clip, and are not in design units.
        const Key key = shiftKey.of(a.realScale());
        const Value shift = record.opt(key);
        const double sx = shift.isPresent() ? shift["sx"].toNumber() : record.opt("sx").numberOr(0);
        const double sy = shift.isPresent() ? shift["sy"].toNumber() : record.opt("sy").numberOr(0);
        if (shift.isAbsent()) record.set(key, Value::record({{"sx", sx}, {"sy", sy}}));
        a.zml->setS_xy(sx, sy, record.opt("sye").truthy());
        return true;
    }
    if (!scene || !a.zml) return true;

    const Value scaled = scaledImpulse(record);
    // From the ground the first step is taken at once: the height is set to `mpy` and x moves by
    // `mpx` in the facing direction. An actor already flying is not displaced like this.
    if (!a.isFly()) {
        a.setJumpY(scaled["mpy"].toNumber());
        a.moveToX(a.x() + scaled["mpx"].toNumber() * a.gameDirection());
        if (a.isDispose()) return false;
    }
    // Written on each pass, because the record is reused and may still hold the gravity that an
    // earlier aim stretched.
    scaled.set("gravity", scaled.opt("ownGravity").numberOr(scene->gravity));
    scaled.set("force", scaled.opt("ownForce").numberOr(scene->force));

    const bool isAuto = record.opt("ar").truthy();
    if (isAuto && a.p_x != 0 && !isNaN(a.p_x)) {
        a.setRotation(0);
        // The pivot offset is turned into a change of position before it is cleared: with `p_x` 20
        // and facing right, x drops by 20. Clearing it alone would let the picture jump.
        a.setX(a.x() - a.p_x * a.gameDirection());
        a.p_x = 0;
        a.setPivotX(0);
    }
    // Listeners receive the record that is used below, so they can still change the impulse. That
    // is why aiming and the reading of `px` and `py` come after it.
    a.dispatchEventWith(EVENT_POWER_LISTENER, false, scaled);
    if (a.isDispose()) return false;
    if (record.opt("ap").truthy() && a.targetMovePoint) aim(scaled);

    const double px = scaled.opt("px").numberOr(0);
    const double py = scaled.opt("py").numberOr(0);
    // An impulse of zero starts no motion and leaves the label for the air as it was.
    if (px == 0 && py == 0) return true;
    // Remembered on the actor; setWorld plays it for one that enters the world above the ground.
    a.d_label = record.opt("d_label").textOr("空中");

    Value motion = scaled;
    const auto hasShift = [](const Value& r) {
        return r.opt("sx").numberOr(0) != 0 || r.opt("sy").numberOr(0) != 0;
    };
    if (previous.isPresent() && (hasShift(scaled) || hasShift(previous))) {
        motion = scaled.shallowCopy();
        motion.set("sye", previous.opt("sye"));
        motion.set("sx", previous.opt("sx").numberOr(0) * Util::powerScale);
        motion.set("sy", previous.opt("sy").numberOr(0) * Util::powerScale);
    }
    if (isQueued) {
        a.enterFrameHandle();
        return false;
    }
    a.zml->setMoveObj(motion, kImpulseCameraTime, isAuto, record.opt("dr").numberOr(kNaN));
    return true;
}

// Stretches an impulse so that it lands on the aim point in the time that it would take anyway.
void ZGameSprite::FrameStep::aim(const Value& scaled) {
    ZGameSprite& a = actor;
    // The unstretched values are stored once, so aiming the same record again starts from them and
    // not from the last stretched result.
    if (!scaled.has("spx")) {
        const double px = scaled.opt("px").numberOr(0);
        const double py = scaled.opt("py").numberOr(0);
        const double gravity = scaled.opt("gravity").numberOr(0);
        // A rising impulse that nothing brings down has no length to stretch.
        if (gravity <= 0 && py <= 0) return;
        scaled.set("spx", px);
        scaled.set("spy", py);
        scaled.set("sgravity", gravity);
        const auto jump = a.getPowerLen(px, py, gravity);
        scaled.set("len_num", jump.len_num);
        scaled.set("num", jump.num);
    }
    const Point goal = *a.targetMovePoint;
    const double length = scaled["len_num"].toNumber();
    const double distance = std::abs(goal.x - a.x());
    double k = 1;
    // For a length of 200 and a distance of 300, k is 1.5. Impulse and gravity grow alike, so the
    // flight lasts as long and reaches half as far again. A nearer goal shortens the flight only
    // with `isMovieTarget`, and a length of zero leaves it unchanged.
    if ((length < distance || a.isMovieTarget) && length != 0) k = distance / length;
    a.targetXLen = distance;
    a.targetYLen = goal.y - a.y();
    // The height difference is shared out over the steps of the flight; at least one step is
    // assumed, so there is no division by zero.
    scaled.set("frameMoveY", a.targetYLen / std::max(1, scaled["num"].toInt()));
    scaled.set("gravity", scaled["sgravity"].toNumber() * k);
    scaled.set("px", scaled["spx"].toNumber() * k);
    scaled.set("py", scaled["spy"].toNumber() * k);
    // An aim point serves for one impulse; the next one needs a new point.
    a.targetMovePoint.reset();
}

// Named children.

Ref<DisplayObject> ZGameSprite::mcNameHandle(const Ref<DisplayObject>& child, bool /*isMosterSet*/) {
    if (!child) return {};
    const std::string& name = child->name;
    // An empty result means that nothing was put on the layer in the child's stead.
    if (name.find("擦除光") != std::string::npos) return {};

    if (name == "复制") {
        const auto layer = parent();
        if (!layer) return {};
        const auto copy = make<ZGameSprite>(libObj_, mcName_);
        copy->maxEffectScale = maxEffectScale;
        copy->setVolumeScale(volumeScale());
        copy->setTimeScale(rTimeScale());
        formatCopyPosition(copy, child);
        // Taking the actor's own index puts the copy directly beneath it. The effect further down
        // is given the index after it and lies above.
        layer->addChildAt(copy, layer->getChildIndex(Ref(this)));
        return copy;
    }

    const auto clip = child.as<ZClip>();
    // The clip must hang directly from this actor, since the matrix below joins just these two
    // levels.
    if (!name.starts_with("特效") || !clip || clip->parent().get() != this) return {};
    const auto layer = parent();
    if (!layer) return {};
    const auto effect = make<ZClip>(clip->libObj(), clip->mcName());
    effect->maxEffectScale = maxEffectScale;
    effect->setVolumeScale(volumeScale());
    // Child to actor, then actor to layer: the effect appears where the child was drawn, but no
    // longer moves with the actor.
    effect->setTransformationMatrix(clip->transformationMatrix().then(transformationMatrix()));
    effect->setTimeScale(clip->timeScale());
    effect->setBlendMode(clip->blendMode());
    layer->addChildAt(effect, layer->getChildIndex(Ref(this)) + 1);
    clip->stop();
    // Listening begins before playing, so a clip that completes at once is not missed. The effect
    // plays through once and is then disposed of.
    effect->addEventListener(EVENT_FRAME_COMPLETE, frameStep_->bind(&FrameStep::effectComplete));
    effect->play();
    clip->removeFromParent();
    return effect;
}

void ZGameSprite::effectFrameComplete(const Event& event) {
    guardQuietly([&] {
        if (const auto clip = event.target.as<ZClip>()) {
            clip->stop();
            clip->dispose();
        }
    });
}

void ZGameSprite::FrameStep::effectComplete(const Event& event) {
    actor.effectFrameComplete(event);
}

// Scales and the world.

void ZGameSprite::setTimeScale(double scale) {
    ZGameClip::setTimeScale(scale);
    // The motion and the fire take `realTimeScale`, read after the base class has handled the new
    // scale, and not the argument.
    if (zml) zml->setTimeScale(realTimeScale);
    if (fel) fel->setTimeScale(realTimeScale);
}

double ZGameSprite::rTimeScale() const {
    return ZGameClip::timeScale();
}

void ZGameSprite::setScale(double scale) {
    // The actor's own scale is kept apart from the world's, so setWorld can apply it again: 1.5 in
    // a world of 0.8 is shown as 1.2, and `scaleNum` stays 1.5.
    scaleNum = scale;
    ZGameClip::setScale(worldScale * scale);
    clearWeight();
}

Ref<ZWorld> ZGameSprite::world() const {
    return ZWorld::instance;
}

void ZGameSprite::setWorld(const Ref<ZWorld>& world) {
    if (!world) return;
    isSetWorld = true;
    const Value personScale = world->mcObj.opt("dps");
    // An actor with a `prop_user` does not take on the world's scale for persons.
    worldScale = personScale.isPresent() && !prop_user ? personScale.toNumber() : 1;
    if (zml) zml->setWorldScale(worldScale);
    setScale(scaleNum);
    // Without clip data there are no labels to play yet, so the call ends here and the starting
    // label, music and camera below are left out.
    if (mcObj_.isAbsent() && !zcs()) {
        addEventListener(EVENT_MC_INIT, frameStep_->bind(&FrameStep::initHandle));
        return;
    }

    const Ref<ZGameSprite> self(this);
    setCurrLabelObj(getCurrLabelObj());
    // An actor above the ground starts with its label for the air, if it has one; otherwise 初始化 is
    // tried.
    if (jumpY() < 0 && getIsExistLabel(d_label)) {
        gotoPlayLabel(d_label);
    } else if (getIsExistLabel("初始化")) {
        gotoPlayLabel("初始化");
    }
    if (isDispose()) return;
    if (const std::string music = mo.opt("music").str(); !music.empty()) world->addBGMusic(music, self);
    if (isCameraFollow) follow();
}

// The clip data has come: the actor stops waiting for it, and no more.
void ZGameSprite::FrameStep::initHandle() {
    actor.removeEventListener(EVENT_MC_INIT, bind(&FrameStep::initHandle));
}

void ZGameSprite::setCurrLabelObj(const Value& record) {
    const auto scene = placedWorld();
    // Setting the same record again does nothing, so an actor that has moved on is not thrown back
    // to the starting height.
    if (!scene || record.same(currLabelObj)) return;
    currLabelObj = record;
    const int place = record.opt("i_y").intOr(0);
    // Above the scene, or under its floor: out of sight until the label moves it.
    if (place == 1) placeHeight(-scene->backgroundHeight());
    if (place == 2) placeHeight(scene->backgroundHeight() + height());
}

// The light overhead.

void ZGameSprite::light() {
    // One light at a time: as long as `topLight` is set, further calls change nothing.
    if (topLight) return;
    const auto scene = placedWorld();
    const Value lib = scene && scene->libObj.isPresent() ? scene->libObj : Value("effect");
    topLight = make<ZClip>(lib, "光",
                           ClipOptions{.initObj = Value::record({{"maxEffectScale", maxEffectScale},
                                                                 {"volumeScale", volumeScale()}})});
    topLight->play();
    // The blend mode is added by name before it is looked up under that name.
    Util::addBlendMode(kLightBlend);
    topLight->setBlendMode(Util::getBlendMode(kLightBlend));
    // Makes the light five times as high as the actor: for an actor of 100 and a light of 250 the
    // scale is 2. A light without height keeps its scale.
    if (const double h = topLight->height(); h > 0) topLight->setScale(kLightSize * height() / h);
    if (scene && scene->floorSp) {
        scene->floorSp->addChild(topLight);
        topLight->setPosition(x(), superY() - height() / 2);
    }
}

void ZGameSprite::flushLight() {
    // Displays that are gone or off the stage are dropped first, so the listeners below are set
    // for those still shown.
    std::erase_if(lightDisplayCatch, [](const Ref<DisplayObject>& d) { return !d || !d->stage(); });
    // A copy is walked, since nameListener may change the list.
    for (const auto& display : std::vector(lightDisplayCatch)) nameListener(display);
}

void ZGameSprite::showDebugBuffer(const Ref<ZGameSprite>& target, const Ref<ZGameSprite>& attacker) const {
    const auto logSide = [](const Ref<ZGameSprite>& side, std::string_view none, std::string_view start,
                            std::string_view end) {
        // A missing actor is logged just like one that carries no buffers.
        const Value buffers = side ? side->getBufferCatchObj() : Value();
        if (!buffers.isRecord() || buffers.size() == 0) {
            Log::debug(none, Log::TIP);
            return;
        }
        Log::debug(start, Log::TIP);
        for (const auto& [key, buffer] : buffers.entries()) Log::debug(json::stringify(buffer), Log::TIP);
        Log::debug(end, Log::TIP);
    };
    logSide(target, "挨打者身上无Buffer", "------------挨打者身上的Buffer_start--------------",
            "------------挨打者身上的Buffer_end--------------");
    logSide(attacker, "攻击者身上无Buffer", "------------攻击者身上的Buffer_start--------------",
            "------------攻击者身上的Buffer_end--------------");
}

void ZGameSprite::disposeFrameStep() {
    // The member stays set here; ZGameSprite::dispose clears it after its remaining steps.
    if (zml) zml->dispose();
    if (fel) fel->dispose();
    fel = nullptr;
    if (topLight) Util::disposeDisplay(topLight);
    topLight = nullptr;
    tweenObj = moveYObj = powerFrameObject = aldObj = nullptr;
}

}  // namespace quorin
