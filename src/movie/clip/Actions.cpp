/*
 * Carries out what the current frame of a clip holds. `framePlay` raises the area event, starts
 * sounds, effects and the script, steps the child clips and hands over to `enterFrameFun`, which
 * follows bound points, shows ripples and particles and raises the closing events. Frame data
 * comes from `currFrameObj`, or through `ofCurrFrame` from tables that hold an entry for a frame.
 * Script values live in `zobj` and are used only once `scriptHost` has made the host.
 */
#include <algorithm>

#include "game/effect/ZDisplacementMapEffect.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "movie/sound/PlaySound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/display/Stage.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"

namespace quorin {
namespace {

// What a ripple ("meo") has unless it says otherwise.
constexpr double kRippleScale = 10;
constexpr double kRippleSeconds = 1;
constexpr double kRippleStrength = 200;

}  // namespace

// Actors hang their whole logic on these events, so their order is fixed. Any listener may dispose the clip.
void ZClip::framePlay(Stepped& stepped) {
    if (isDispose()) return;

    isModifyWH_ = true;
    // A frame without areas does not clear `currArea` here. It is set before the event, so a
    // listener already finds the new list there.
    if (const Value areas = currFrameObj["area"]) {
        currArea = areas;
        if (isInSkeleton) areaClipFlush();
        try {
            dispatchEventWith(EVENT_AREA, false, areas);
        } catch (const std::exception& error) {
            // A listener that throws costs only its event: sound, effects, script and children
            // still follow.
            trace(fmt::format("areaErr:{}", error.what()));
        }
    }
    if (isPlaySound_ && currFrameObj["soundObj"]) playCurrSound();
    if (const Value entries = currFrameObj["effect"]; entries && (isInEffectMC_ || parent()))
        showEffects(entries, stepped);
    runFrameScript();
    // Has to follow `showEffects`, which may extend `stepped`: a clip listed there is not advanced
    // a second time in this pass.
    stepChildClips(stepped);
    enterFrameFun();
}

void ZClip::dispatchMove() {
    if (currFrameObj.opt("fmo")) dispatchEventWith(EVENT_MOVE, false, getScaleMo(currFrameObj));
}

// Plays the entries whose "p" equals `p`. The guard encloses the whole loop, so an entry that
// throws also silences those still to come.
void ZClip::playCurrSound(const Value& p) {
    guardQuietly([&] {
        for (const Value& entry : lastFirst(currFrameObj.opt("soundObj"))) {
            if (entry["p"] != p) continue;

            const Value fileName = entry["fileName"];
            const Value sounds = (fileName.isPresent() ? resolveLib(fileName) : libObj_).opt("sObj");
            if (sounds.isAbsent()) continue;

            // When several entries match, `currPlaySC_` keeps only the channel started last. An
            // entry with v 0.5 in a clip of volume scale 0.4 plays at 0.2; without v it plays at
            // 0.4.
            currPlaySC_ = PlaySound::play(sounds.get(entry["libName"]).as<Bytes>(),
                                          {.type = entry["type"].toInt(),
                                           .volume = entry["v"].numberOr(1) * volumeScale_,
                                           .group = entry["tg"].maybeText(),
                                           .startTime = entry["st"].numberOr(kNaN),
                                           .endTime = entry["et"].numberOr(kNaN),
                                           .eIn = entry["eIn"].numberOr(kNaN),
                                           .eOut = entry["eOut"].numberOr(kNaN)});
        }
    });
}

// Scripts.

ExecZScript& ZClip::scriptHost() {
    if (!ecz) ecz = make<ExecZScript>(this);
    return *ecz;
}

void ZClip::runFrameScript() {
    const Value script = ofCurrFrame(scriptObj2_);
    if (script.isText() && !isDispose()) scriptHost().exeScript(script.view(), currFrame);
}

void ZClip::setValue(Key key, const Value& val) {
    if (isDispose()) return;

    // The host must exist before `zobj` is touched, and `getValue` gives null as long as there is
    // none. An equal value raises no event; a new one is stored first, so a listener, which
    // receives just the key, can read it back.
    scriptHost();
    if (zobj[key] == val) return;

    zobj.set(key, val);
    dispatchEventWith(EVENT_VALUE_CHANGE, false, key);
}

Value ZClip::getValue(Key key) const {
    return ecz ? zobj.opt(key) : nullptr;
}

void ZClip::stepChildClips(const Stepped& stepped) {
    if (childClips_.empty()) return;

    for (const auto& clip : childClips()) {
        if (clip->isDrivenByParent() && std::ranges::find(stepped, clip) == stepped.end()) clip->nextFrame();
    }
}

// The end of a frame.

void ZClip::enterFrameFun() {
    if (isDispose()) return;

    if (mcObj_.opt("aroundSound")) checkAroundSound();
    if (const Value frameInfo = mcObj_.opt("frameInfo"); frameInfo.isPresent()) {
        if (const Value info = ofCurrFrame(frameInfo)) dispatchEventWith(EVENT_FRAME_INFO, false, info);
        flushFrameInfo();
    }
    if (bindingPoints_) flushBindEffect();
    // The flag is cleared before the check runs, so a request made during the check is kept for
    // the next frame.
    if (std::exchange(isCheckBack_, false) && effects_) checkBackEffects();
    dispatchEventWith(EVENT_ENTER_FRAME);
}

void ZClip::flushFrameInfo() {
    const Value frameInfo = mcObj_.opt("frameInfo");
    if (frameInfo.isAbsent()) return;

    // This event is raised off the stage too. The stage is asked for afterwards because a listener
    // may have taken the clip away, and what follows needs one.
    if (ofCurrFrame(frameInfo).opt("position")) dispatchEventWith(EVENT_POSITION);
    if (!stage()) return;

    // `frameInfo` has two uses: it is looked up by frame itself, and under these names it holds
    // further tables by frame.
    if (const Value meo = ofCurrFrame(frameInfo["meo"])) showRipples(meo);
    if (const Value peo = ofCurrFrame(frameInfo["peo"])) showParticles(peo);
    if (const Value peo2 = ofCurrFrame(frameInfo["peo2"])) showEmitters(peo2);
}

void ZClip::showRipples(const Value& meo) {
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;

    for (const Value& ripple : lastFirst(meo)) {
        if (ripple["showCon"].isPresent() && !checkIsShowEffect(ripple)) continue;

        // Ripple coordinates are the clip's own, so they pass through global ones into those of
        // `mosterSp`. A ripple that gives only size 50 is shown with scale 10, for 1 second, at
        // strength 50.
        const Point centre = world->mosterSp->globalToLocal(localToGlobal(fromValue<Point>(ripple)));
        ZDisplacementMapEffect::getInstance()->show(centre, ripple["ts"].numberOr(kRippleScale),
                                                    ripple["time"].numberOr(kRippleSeconds),
                                                    ripple["size"].numberOr(kRippleStrength));
    }
}

}  // namespace quorin
