#include <algorithm>

#include "movie/clip/ZClip.h"
#include "movie/display/ZQuadSectionClip.h"
#include "movie/display/ZSprite3D.h"
#include "platform/time/Clock.h"
#include "tooles/Log.h"

namespace quorin {
namespace {

/// "Initialise": the label with which a clip starts unless it is given another.
constexpr Key kInitLabel = "初始化";
constexpr double kLeastTimeScale = 0.01;

bool holdsFrame(const Value& label, int frame) {
    const int end = label["end"].toInt();
    return frame >= label["begin"].toInt() && (end == 0 || frame < end);
}

/// Starts or stops a child that is no frame clip itself, but plays or holds something that does.
void setOtherChildPlaying(const Ref<DisplayObject>& child, bool isPlaying) {
    if (const auto holder = child.as<ZSprite3D>()) return isPlaying ? holder->play() : holder->stop();

    const auto wipe = child.as<ZQuadSectionClip>();
    if (IMovieDisplay* const movie = wipe ? wipe->mc().get() : IMovieDisplay::of(child))
        isPlaying ? movie->play() : movie->stop();
}

}  // namespace

// Playing and stopping.

void ZClip::play() {
    if (isDispose() || isHiddenFromPlay() || playedAt_ == Clock::now()) return;

    playedAt_ = Clock::now();
    stoppedAt_ = kNaN;
    if (isStop) isFirstPlay_ = true;
    isStop = false;
    playClip();
}

void ZClip::stop(bool isStopChild) {
    if (stoppedAt_ == Clock::now()) return;

    stoppedAt_ = Clock::now();
    playedAt_ = kNaN;
    isStop = true;
    stopClip(isStopChild);
}

void ZClip::playClip() {
    if (isPlay_ || isChildContral_ || isDispose() || isHiddenFromPlay()) return;

    if (!isSyncParentFrame_ && !checkParentPower() && (totalFrame_ > 1 || !isAutoStop)) {
        isPlayPower_ = true;
        AnimationClock::add(this);
    }
    isPlay_ = true;
    isLoopStop_ = false;

    for (const auto& child : childrenFromTop()) {
        const auto clip = child.as<ZClip>();
        if (!clip) {
            setOtherChildPlaying(child, true);
        } else if (!clip->isStop) {
            guardQuietly([&] { clip->playClip(); });
        }
    }
    initLabel();
}

// Nested clips that tick alike share one place on the clock, that of the outermost.
bool ZClip::checkParentPower() const {
    if (isPlayPower_) return true;

    const auto outer = parentClip();
    return outer && outer->frameTime == mcObj_.opt("frameTime").toNumber() &&
           outer->timeScale() == timeScale() && !outer->isStop && outer->checkParentPower();
}

void ZClip::stopClip(bool isStopChild) {
    isLoopStop_ = false;
    if (!isPlay_ || isChildContral_) return;

    isPlay_ = false;
    // Before the children, so that those that go on by themselves find nobody driving them.
    isPlayPower_ = false;
    AnimationClock::remove(this);
    for (const auto& child : childrenFromTop()) stopChild(child, isStopChild);
}

void ZClip::stopChild(const Ref<DisplayObject>& child, bool isStopChild) const {
    const auto clip = child.as<ZClip>();
    if (!clip) {
        if (isStopChild) setOtherChildPlaying(child, false);
        return;
    }

    const bool isFreeEffect = clip->isEffect() && (clip->effectP.isAbsent() || clip->effectP["noSync"]);
    if (isFreeEffect && !isStopEffect) return;

    if (isStopChild) {
        clip->stopClip();
    } else if (!clip->isStop) {
        // One that this clip was driving counts as playing, and must look for the clock anew.
        if (!clip->isPlayPower_ && !clip->isChildContral_) clip->isPlay_ = false;
        clip->playClip();
    }
}

void ZClip::childPlay() {
    isChildContral_ = false;
    play();
    isChildContral_ = true;
}

void ZClip::childStop() {
    isChildContral_ = false;
    stop();
    isChildContral_ = true;
}

void ZClip::flatten() {
    guardQuietly([&] { stop(); });
}

void ZClip::setIsSyncParentFrame(bool isSync) {
    isSyncParentFrame_ = isSync;
    if (!isSync) return playClip();

    isPlayPower_ = false;
    AnimationClock::remove(this);
}

void ZClip::setTimeScale(double scale) {
    if (mcObj_.isAbsent()) {
        delayTimeScale_ = scale;
        return;
    }

    srcTimeScale_ = scale;
    realTimeScale = scale * pTimeScale_;
    if (realTimeScale <= 0) realTimeScale = kLeastTimeScale;
    frameTime = toInt(mcObj_["frameTime"].toNumber() / realTimeScale);

    for (const auto& clip : childClips()) {
        if (clip->name == kAttachedEffectName) continue;
        clip->setTimeScale(clip->obj.opt("playSpeed").numberOr(1) * realTimeScale);
    }
    if (!isStop) playClip();
}

// Jumps. Each one places the clip next to its goal, and lets a forced step take it there.

void ZClip::placeBefore(int frame) {
    currFrame = std::clamp(frame, 0, std::max(totalFrame_ - 1, 0)) + (reverse ? 1 : -1);
}

void ZClip::forceStep() {
    parentPlayTime = 0;
    advanceTime(0);
}

void ZClip::stepWhileStopped() {
    isPlay_ = true;
    forceStep();
    // A clip that is on the clock after all must read as playing, or nothing could stop it.
    isPlay_ = isPlayPower_;
}

void ZClip::gotoPlay(int frame) {
    isStop = false;
    gotoPlay2(frame);
}

void ZClip::gotoPlay2(int frame) {
    if (isHiddenFromPlay()) return;

    forgetAppliedItems();
    placeBefore(frame);
    stoppedAt_ = kNaN;
    parentAdvanceTime_ = 0;
    isGoto_ = true;
    forceStep();
    playClip();
    isGoto_ = false;
}

void ZClip::gotoStop(int frame, bool isStopChild) {
    isStop = true;
    playedAt_ = kNaN;
    // A frame whose own actions stop on it must not be shown again, or they would run again too.
    if (stepDepth_ == 0 || frame != currFrame) parentAdvanceTime_ = 0;
    gotoStop2(frame, isStopChild);
}

void ZClip::gotoStop2(int frame, bool isStopChild) {
    stopClip(isStopChild);
    // A nested clip that was made just now shows the frame already, and would refuse the step back to it.
    if (currFrame == frame && parentAdvanceTime_ == Clock::now()) return;

    placeBefore(frame);
    isGoto_ = true;
    stepWhileStopped();
    isGoto_ = false;
}

void ZClip::nextFrame(bool isStop) {
    if (isPause_) return;

    initLabel();
    if (isStop) stopClip();
    stepWhileStopped();
}

void ZClip::prevFrame() {
    if (isPause_) return;

    initLabel();
    stopClip();
    placeBefore(currFrame > 0 ? currFrame - 1 : totalFrame_ - 1);
    parentAdvanceTime_ = 0;
    stepWhileStopped();
}

// Labels.

void ZClip::initLabel() {
    if (currPlayLabel_.empty() && getIsExistLabel(kInitLabel)) gotoPlayLabel(kInitLabel.str());
}

void ZClip::setCurrPlayLabel(std::string label) {
    parentPlayLabel_ = std::exchange(currPlayLabel_, std::move(label));
}

Value ZClip::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    if (isHiddenFromPlay()) return nullptr;

    daoguangMcName.clear();
    this->reverse = reverse;
    if (mcObj_.isAbsent()) {
        delayGotoLabel = label;
        return nullptr;
    }
    if (tints_) dropLabelHiddenImgs();
    if (mcLabelObj.isAbsent()) return nullptr;

    const Value record = getLabelObject(label);
    if (record.isPresent()) {
        enterLabel(label, record, isPlayToEnd.value_or(false));
        // The actions of its first frame have started another label.
        if (currPlayLabel_ != label) return record;
    } else {
        beginFrame = 0;
        endFrame = -1;
        setCurrPlayLabel("");
        gotoPlay(0);
    }

    const double labelScale = record.opt("timeScale").numberOr(1);
    const bool isScaleChanged = std::exchange(pTimeScale_, labelScale) != labelScale;
    if (cn == kClassName) dispatchEventWith(EVENT_GOTOPLAYLABEL, false, label);
    if (isScaleChanged) setTimeScale(timeScale());
    return record;
}

void ZClip::enterLabel(const std::string& label, const Value& record, bool isPlayToEnd) {
    eLabel = record["e_label"].str();
    if (effects_ && label != currPlayLabel_) endLabelEffects();

    setCurrPlayLabel(label);
    beginFrame = record["begin"].toInt();
    endFrame = isPlayToEnd ? -1 : record["end"].toInt() - 1;
    isLoop = !record["noLoop"];
    loopNum = kNaN;
    if (reverse && endFrame == -1) endFrame = totalFrame_ - 1;
    gotoPlay(reverse ? endFrame : beginFrame);
}

Value ZClip::gotoStopLabel(std::string label, bool isStopChild) {
    const Value record = gotoPlayLabel(std::move(label), false, false);
    stop(isStopChild);
    return record;
}

Value ZClip::getLabels() const {
    return mcObj_.isPresent() && mcLabelObj.isPresent() ? mcLabelObj : nullptr;
}

Value ZClip::getLabelObj(Key label) const {
    return mcObj_.isPresent() ? getLabelObject(label) : nullptr;
}

Value ZClip::getLabelObject(Key label) const {
    // Actors keep flags in the same map.
    const Value record = mcLabelObj.opt(label);
    return record.isRecord() ? record : nullptr;
}

bool ZClip::getIsExistLabel(Key label) const {
    return ZClip::getLabelObj(label).isPresent();
}

Value ZClip::getCurrLabelObj() const {
    const Value current = getLabelObject(currPlayLabel_);
    if (!currPlayLabel_.empty() && (current.isAbsent() || holdsFrame(current, currFrame))) return current;

    for (const Value& record : mcLabelObj.items())
        if (record.isRecord() && holdsFrame(record, currFrame)) return record;

    if (current.isPresent())
        Log::debug(fmt::format("虽然当前帧没有对应上标签，但是暂时先忽略这个错误吧:{}", currFrame),
                   Log::ERROR);
    return current;
}

// Completion.

/// Counts the pass that has just ended; true when it was the last that the label asks for.
bool ZClip::countPass() {
    if (!isNaN(loopNum)) return --loopNum <= 0;

    const Value passes = isLoop ? getCurrLabelObj().opt("loop") : Value();
    if (passes.isAbsent()) return true;
    if (passes.toInt() == 0) return false;

    loopNum = passes.toInt() - 1;
    return loopNum <= 0;
}

void ZClip::frameComplete() {
    if (!countPass()) return;

    // Both are read first: a listener that starts another label does not keep the end label from playing.
    loopNum = kNaN;
    const std::string endLabel = eLabel;
    const bool disposes = completeDispose;
    guardQuietly([&] {
        dispatchEventWith(EVENT_FRAME_COMPLETE, false,
                          currPlayLabel_.empty() ? Value(nullptr) : currPlayLabel_);
    });
    if (disposes) return dispose();
    if (endLabel.empty() || isNoEnd || currPlayLabel_ == endLabel || isDispose()) return;

    guard("gotoEndGotoLabelErr:", [&] { dispatchEventWith(EVENT_GOTOENDLABEL, false, endLabel); });
    gotoPlayLabel(endLabel);
}

}  // namespace quorin
