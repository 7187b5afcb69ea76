/*
 * Turns elapsed time into frame steps and brings each frame's content to the display. advanceTime
 * works out how many frames are due, playNext picks the next one within the label's range, and
 * getCurrFrameArr fetches it for getCurrFrameObjRet to show. Content may come from the worker much
 * later, so isParentPlaying_ blocks further steps meanwhile, and replies are checked against the
 * current frame.
 */
#include <algorithm>
#include <utility>

#include "movie/clip/ClipFrames.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/util/WorkerBridge.h"

namespace quorin {
namespace {

/// Frames that jump to each other in a ring would overflow the stack.
constexpr int kMostNestedSteps = 16;

/// Counts a step for as long as it is under way.
class StepScope {
public:
    explicit StepScope(int& depth) : depth_(depth) { ++depth_; }
    // A copy would lower the depth a second time.
    StepScope(const StepScope&) = delete;
    ~StepScope() { --depth_; }

private:
    int& depth_;
};

void deliver(const Function& getRetFun, const Value& content, std::vector<Value> argas) {
    // The content becomes the first argument: {isInit, frame} arrives as (content, isInit, frame),
    // the order getCurrFrameObjRet takes.
    argas.insert(argas.begin(), content);
    guardQuietly([&] { getRetFun.apply(argas); });
}

}  // namespace

bool ZClip::isAutoSkip = true;

void ZClip::advanceTime(double time) {
    if (isPause_) return;
    if (isDispose()) return AnimationClock::remove(this);

    // Both the clock and a parent may reach a clip in one rendered frame.
    const double now = Clock::now();
    if (now == parentAdvanceTime_) return;
    parentAdvanceTime_ = now;

    const bool isCounting = time != 0 && isAutoSkip;
    if (time == 0) {
        // The step then leaves -1 owed, so the frame of a jump lasts two frame times. All the timing in
        // designer data rests on that.
        residue_ = 0;
        skipNum_ = 0;
    } else if (isCounting && !isFirstPlay_) {
        // Time that does not fill a frame is carried over: 100 ms at a frameTime of 40 makes 2
        // frames and leaves 20. After a jump skipNum_ is -1, so the first 40 ms bring it to 0 and
        // show nothing, and the next 40 bring it to 1.
        const double milliseconds = time * 1000 + residue_;
        const int frames = toInt(milliseconds / frameTime);
        residue_ = milliseconds - static_cast<double>(frames) * frameTime;
        skipNum_ += frames;
        if (skipNum_ <= 0) return;
        if (noFastFrame) skipNum_ = 1;
    }
    isFirstPlay_ = false;
    if (isCounting || parentPlayTime == 0 || now - parentPlayTime > frameTime) playNext();
}

void ZClip::redraw(bool isForce) {
    forgetAppliedItems();
    if (currFrame < 0) return;

    // Stepping back lets the forced step land on the same frame: going forward, frame 4 becomes 3
    // and then 4 again.
    placeBefore(currFrame);
    if (isForce) parentAdvanceTime_ = 0;
    forceStep();
}

void ZClip::playNext() {
    if (isHiddenFromPlay() || isPause_ || !frames_) return;

    --skipNum_;
    // The current frame is still being fetched or shown, so the clip must not move on.
    if (isParentPlaying_) return;
    if (stepDepth_ >= kMostNestedSteps)
        return Log::debug(fmt::format("The clip {} jumps without end", mcName_), Log::ERROR);

    const StepScope step(stepDepth_);
    const double now = Clock::now();
    const bool hasTimePassed = now - std::exchange(pTime_, now) > 0;
    parentPlayTime = now;

    const bool isInit =
        currFrame == -1 || (reverse && currFrame > (endFrame == -1 ? totalFrame_ - 1 : endFrame));
    if (!isInit) {
        // The actions of the frame being left run here, but not on a jump or when no time has
        // passed. If they stop the clip, it stays on this frame.
        if (ecz && !isGoto_ && hasTimePassed) {
            const bool wasStopped = isStop;
            ecz->frameComplete(currFrame);
            if ((isStop && !wasStopped) || isDispose()) return;
        }
        if (totalFrame_ == 1) return isLoop ? repeatOnlyFrame() : runOut();
    }
    if (reverse ? stepBackward() : stepForward()) getCurrFrameArr(isInit);
}

/// Moves to the next frame of the range; false when there is none to show.
bool ZClip::stepForward() {
    // endFrame is inclusive, and -1 stands for the clip's last frame. A looping label with
    // beginFrame 5 and endFrame 9 goes from 9 back to 5.
    if (currFrame + 1 < totalFrame_ && (endFrame == -1 || currFrame < endFrame)) {
        ++currFrame;
        return true;
    }
    if (!isLoop) {
        runOut();
        return false;
    }

    const std::string endLabel = eLabel;
    const bool hasOtherEndLabel = !endLabel.empty() && endLabel != currPlayLabel_;
    frameComplete();
    // Completion may have started another label, which has already taken its own first step. Going
    // back to beginFrame here would undo that.
    const bool hasLeftLabel = (hasOtherEndLabel && currPlayLabel_ == endLabel) || eLabel != endLabel;
    if (!isPlay_ || hasLeftLabel) return false;

    currFrame = beginFrame;
    return true;
}

bool ZClip::stepBackward() {
    if (currFrame > (currPlayLabel_.empty() ? 0 : std::max(beginFrame, 0))) {
        --currFrame;
        return true;
    }
    currFrame = std::max(currFrame, 0);
    if (!isLoop) {
        runOut();
        return false;
    }

    if (endFrame == -1) endFrame = totalFrame_ - 1;
    // Set before frameComplete, so that a jump made while completing is not overwritten.
    currFrame = std::min(endFrame, totalFrame_ - 1);
    frameComplete();
    return true;
}

void ZClip::runOut() {
    stopClip();
    // Set after stopClip, which clears it. Completion comes last, so an end label can start the
    // clip again without being stopped here.
    isLoopStop_ = true;
    frameComplete();
}

// Nothing is drawn again, and neither sounds nor effects are repeated.
void ZClip::repeatOnlyFrame() {
    frameComplete();
    if (isDispose()) return;

    dispatchMove();
    if (currArea.isPresent()) dispatchEventWith(EVENT_AREA, false, currArea);
    runFrameScript();
    stepChildClips({});
    enterFrameFun();
}

// Fetching a frame, which is at hand unless the library lives in the worker.

void ZClip::getCurrFrameArr(bool isInit) {
    if (!frames_ || isDispose()) return;

    if (const Value content = frames_->content(currFrame); content.isPresent()) {
        isParentPlaying_ = true;
        guardQuietly([&] { getCurrFrameObjRet(content, isInit, currFrame); });
    } else if (libObj_["tid"].isPresent()) {
        // Raised before the request, as the reply may come at once or much later.
        isParentPlaying_ = isGetWorkering = true;
        getFrameObject(currFrame, bind(&ZClip::getCurrFrameObjRet), {isInit, currFrame});
    }
}

void ZClip::getFrameObject(int frameIndex, const Function& getRetFun, const std::vector<Value>& argas) {
    if (!frames_) return;

    if (const Value content = frames_->content(frameIndex); content.isPresent()) {
        deliver(getRetFun, content, argas);
    } else if (const Value tid = libObj_["tid"]; tid.isPresent()) {
        const Value request = Value::record(
            {{"tid", tid}, {"type", "frameContent"}, {"mcName", mcName_}, {"currFrame", frameIndex}});
        // mcObj_ travels with the request, so the reply can tell whether the clip has changed its
        // data since.
        Util::getWorkerObject(request, bind(&ZClip::getContentFromWorker),
                              Value::list({mcObj_, frameIndex, getRetFun, argas}), isDelayGetWorker);
    }
}

void ZClip::getContentFromWorker(Value content, const Value& mcObj, int frameIndex, const Function& getRetFun,
                                 const std::vector<Value>& argas) {
    const Value frameLayer = mcObj["frameLayer"];
    if (content.isAbsent()) content = frameLayer[frameIndex];
    if (content.isAbsent()) {
        // A failed fetch releases the clip only if it still waits for this very frame; an outdated
        // reply must not unblock a newer request.
        if (mcObj.same(mcObj_) && frameIndex == currFrame) isParentPlaying_ = false;
        return;
    }
    frameLayer.put(frameIndex, content);
    deliver(getRetFun, content, argas);
}

void ZClip::getCurrFrameObjRet(const Value& content, bool isInit, int frameIndex) {
    // The clip has moved elsewhere in the meantime: content for frame 5 is dropped if it now
    // stands at 12, and the block is lifted so that stepping can resume.
    if (frameIndex != currFrame || !frames_ || isDispose()) {
        isParentPlaying_ = false;
        return;
    }
    currFrameObj = content;
    showDisplayFun(isInit);
}

void ZClip::getMcObjFromWorker(const Value& mcObj, double set_libScale, double scale, bool delayInit,
                               Key mcName) {
    if (isDispose()) return;

    if (mcObj.isPresent()) libObj_["mcObjs"].set(mcName, mcObj);
    initLibObj();
    if (mcObj_.isAbsent()) checkSkeleton();
    getMcObjRet(set_libScale, scale, delayInit);

    // A label or time scale asked for before the data arrived is applied now, after getMcObjRet.
    // Each is cleared before its call, which stores it again if mcObj_ is still absent.
    if (!delayGotoLabel.empty()) gotoPlayLabel(std::exchange(delayGotoLabel, {}));
    if (!isNaN(delayTimeScale_)) setTimeScale(std::exchange(delayTimeScale_, kNaN));
}

}  // namespace quorin
