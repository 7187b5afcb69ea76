/*
 * Plays a skeleton as if it were a timeline of numbered frames, in which each label is a span of
 * frames and names an animation. Jumps go through `showLabel`, which sets the animation and raises
 * `starts_`; `advanceTime` then moves the pose and the frame counter, and `stepFrame` hands out
 * the frame's areas, effects, script and event. `completeHandle` closes a pass and begins the
 * next. Listeners may stop, dispose or redirect the clip in the middle of this, so code that calls
 * them compares `starts_` before going on.
 */
#include "movie/ZSkeletonClip.h"

#include <cmath>

#include "movie/SkeletonEffects.h"
#include "movie/ZBlendMode.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "platform/skeleton/SkeletonAtlas.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

// In seconds: about 24 frames a second.
constexpr double kDefaultFrameLength = 0.0416;
constexpr int kTrack = 0;
/// An animation that is no label.
constexpr std::string_view kEmptyAnimation = "empty";

using S = ZSkeletonClip;
const auto kClass = defineClass<S, SkeletonDisplay>("movie.ZSkeletonClip")
                        .constructor<Value, std::string>()
                        .property("libObj", &S::libObj)
                        .property("mcObj", &S::mcObj)
                        .property("mcName", &S::mcName)
                        .property("isDispose", &S::isDisposed)
                        .property("isPlay", &S::isPlay)
                        .property("currLabel", &S::currLabel)
                        .property("currArea", &S::getCurrArea)
                        .property("currFrame", &S::currentFrame)
                        .property("currentFrame", &S::currentFrame)
                        .property("totalFrame", &S::totalFrame)
                        .property("labelFrameI", &S::labelFrameI)
                        .property("direction", &S::direction, &S::setDirection)
                        .property("xNum", &S::xNum)
                        .property("yNum", &S::yNum)
                        .field("isSkipFrame", &S::isSkipFrame)
                        .field("isInEffectMC", &S::isInEffectMC)
                        .field("isNoShowEffect", &S::isNoShowEffect)
                        .field("ecz", &S::ecz)
                        .field("zobj", &S::zobj)
                        .field("missionObj", &S::missionObj)
                        .method("play", &S::play)
                        .method("stop", &S::stop)
                        .method("gotoPlay", &S::gotoPlay)
                        .method("gotoStop", &S::gotoStop)
                        .method("gotoPlayLabel", &S::gotoPlayLabel)
                        .method("gotoStopLabel", &S::gotoStopLabel)
                        .method("nextFrame", &S::nextFrame)
                        .method("prevFrame", &S::prevFrame)
                        .method("getLabels", &S::getLabels)
                        .method("getLabelObj", &S::getLabelObj)
                        .method("getCurrLabel", &S::getCurrLabel)
                        .method("getCurrLabelObj", &S::getCurrLabelObj)
                        .method("getCurrArea", &S::getCurrArea)
                        .method("turnDirection", &S::turnDirection);

/// Reading a skeleton is slow, so the clips of one entry share the result.
struct ReadSkeleton : Digest {
    // Reads the atlas without testing for it, so `construct` has to refuse an entry that has none
    // beforehand.
    explicit ReadSkeleton(const Record& entry)
        : data(SkeletonData::parse(entry.get("j").view(), *entry.get("skeletonAtlas").as<SkeletonAtlas>())) {}

    Ref<SkeletonData> data;
};

}  // namespace

void ZSkeletonClip::construct(const Value& libObj, std::string_view mcName) {
    ZBlendMode::registerAll();
    libObj_ = libObj.isText() ? ZAssetManager::getInstance()->getLibObj(libObj.view()) : libObj;
    const auto entries = libObj_.opt("aliasObj").as<Record>();
    // Without a name the library's first entry is taken. If there is none, the lookup below finds
    // nothing and construction fails.
    mcName_ = mcName.empty() && entries && !entries->empty() ? entries->keys().front() : mcName;
    mcObj_ = Value(entries).opt(mcName_);
    if (!mcObj_.isRecord()) fail("There is no skeleton entry \"{}\"", mcName_);
    if (mcObj_["skeletonAtlas"].isAbsent())
        fail("The pictures of the skeleton \"{}\" are not loaded", mcName_);

    // Despite its name, `fps` is the length of a frame.
    if (mcObj_["fps"].isAbsent()) mcObj_.set("fps", kDefaultFrameLength);
    // The entry now holds a length in either case, and `ZGameClip` works out its frame time from
    // the same field.
    frameLength_ = mcObj_["fps"].toNumber();
    skeletonData_ = mcObj_.as<Record>()->digest<ReadSkeleton>()->data;
    ZSkeletonAnimation::construct(skeletonData_);
    setTouchable(false);
    Util::addTurnStageDispose(this);

    labels_ = mcObj_["labels"];
    labelMap_ = Value::record();
    renames_ = Value::record();
    labels_.isPresent() ? mapLabels() : mapAnimations();
    // Shows the label that covers frame 0, if there is one. No script host exists yet, so this
    // step runs no script; that is why frame 0's script is run separately below.
    gotoStop(0);
    state()->addEventListener(AnimationState::EVENT_COMPLETE, bind(&ZSkeletonClip::completeHandle));

    if (mcObj_["scriptObj"].isAbsent()) return;
    ecz = make<ExecZScript>(this);
    runScript(0);
}

// The script host is left to the end of the scene.
void ZSkeletonClip::dispose() {
    removeFromParent();
    // Takes the clip off the clock, which would otherwise go on calling it.
    stop();
    Util::removeTurnStageDispose(this);
    effects_ = nullptr;
    ecz = nullptr;
    zobj = nullptr;
    ZSkeletonAnimation::dispose();
}

// Labels.

// From the last to the first, so that of two with one name the earlier wins.
void ZSkeletonClip::mapLabels() {
    for (int index = labels_.size() - 1; index >= 0; --index) {
        const Value record = labels_[index];
        labelMap_.put(record["label"], record);
        // A record can be asked for by its `rname` too. With label "run" and `rname` "walk",
        // `labelMap_` finds the record under both, and `renames_` leads "walk" back to "run", the
        // name of the animation.
        if (const Value rname = record["rname"]) {
            labelMap_.put(rname, record);
            renames_.put(rname, record["label"]);
        }
    }
}

void ZSkeletonClip::mapAnimations() {
    for (const Animation& animation : skeletonData_->animations()) {
        if (animation.name == kEmptyAnimation) continue;

        // An empty record marks the name as known. The last animation becomes the current label in
        // name only, since nothing is put on the track here.
        labelMap_.set(animation.name, Value::record());
        currLabel_ = animation.name;
    }
    label_.name = Text(currLabel_);
}

Value ZSkeletonClip::getLabelObj(Key label) const {
    return labelMap_.has(label) ? labelMap_[label] : nullptr;
}

ZSkeletonClip::Label ZSkeletonClip::findLabel(const std::string& askedName) const {
    const Text name(renames_[askedName].textOr(askedName));
    for (int index = labels_.size() - 1; index >= 0; --index) {
        const Value record = labels_[index];
        if (record["label"] == name.view())
            return {name, record, index, record["begin"].toInt(), record["end"].toInt()};
    }
    // A name known only from the animations has no record and no span of its own.
    return {name};
}

/// Stops on the label's first pose, without the frame's events. False when there is no such label.
bool ZSkeletonClip::showLabel(const std::string& askedName) {
    if (isDisposed() || !labelMap_.has(askedName)) return false;

    Label label = findLabel(askedName);
    // Checked before anything changes, so a refused label leaves the present one playing.
    if (!skeletonData_->findAnimation(label.name)) {
        Log::debug(fmt::format("The skeleton \"{}\" has no animation \"{}\"", mcName_, label.name),
                   Log::ERROR);
        return false;
    }

    stop();
    // Tells the methods further up the call stack that their label has been replaced.
    ++starts_;
    label_ = std::move(label);
    // Keeps the name as it was asked for, while `label_.name` holds the animation's. The two
    // differ after a rename.
    currLabel_ = askedName;
    currFrame_ = label_.begin;
    // A direct jump ends the playing in turn; `playInTurn` sets the flag again after its own jump.
    playsInTurn_ = false;
    residue_ = 0;
    if (isSkipFrame) skeleton().setToSetupPose();
    state()->setAnimation(kTrack, label_.name, true);
    ZSkeletonAnimation::advanceTime(0);
    return true;
}

void ZSkeletonClip::playShownLabel(bool loop) {
    label_.loops = loop && !label_.record.opt("noLoop");
    // Set a second time because `showLabel` put the animation on the track as a looping one. This
    // starts it from the beginning, so `jumpTo` may add its offset only afterwards.
    state()->setAnimation(kTrack, label_.name, label_.loops);
    isPlay_ = true;
    AnimationClock::add(this);
}

void ZSkeletonClip::applyLabelTimeScale() {
    setTimeScale(label_.record.opt("timeScale").numberOr(1));
}

Value ZSkeletonClip::gotoStopLabel(std::string label, bool /*isStopChild*/) {
    if (!showLabel(label)) return nullptr;

    stepFrame();
    return label_.record;
}

Value ZSkeletonClip::gotoPlayLabel(std::string label, std::optional<bool> loop, bool /*reverse*/) {
    if (!showLabel(label)) return nullptr;

    playShownLabel(loop.value_or(true));
    stepFrame();
    // Reads `label_` afresh, so if a listener to the frame has started another label, it is that
    // label's scale that is applied.
    applyLabelTimeScale();
    return label_.record.isPresent() ? label_.record : getLabelObj(label_.name);
}

void ZSkeletonClip::playInTurn(int index) {
    // The jump should raise `starts_` by exactly one: from 7 to 8. A listener that starts a label
    // of its own makes it 9, and a refused label leaves it at 7; in both cases the turn is over.
    // `labels_` must not be empty, because of the remainder below.
    const uint32_t start = starts_ + 1;
    gotoPlayLabel(labels_[index % labels_.size()]["label"].str());
    playsInTurn_ = starts_ == start;
}

// Frames.

void ZSkeletonClip::jumpTo(int frame, bool isPlaying) {
    for (int index = labels_.size() - 1; index >= 0; --index) {
        const Value record = labels_[index];
        const int offset = frame - record["begin"].toInt();
        // The end is exclusive. For a label from 10 to 15, frame 12 gives an offset of 2 and moves
        // the pose on by two frame lengths. A frame that no label covers changes nothing.
        if (offset < 0 || frame >= record["end"].toInt()) continue;
        if (!showLabel(record["label"].str())) return;

        if (isPlaying) {
            playShownLabel(true);
            applyLabelTimeScale();
        }
        currFrame_ = label_.begin + offset;
        ZSkeletonAnimation::advanceTime(offset * frameLength_);
        return stepFrame();
    }
}

void ZSkeletonClip::gotoPlay(int frame) {
    jumpTo(frame, true);
}

void ZSkeletonClip::gotoStop(int frame, bool /*isStopChild*/) {
    jumpTo(frame, false);
}

void ZSkeletonClip::nextFrame(bool /*isStop*/) {
    // Plays on from there, and wraps: of 40 frames, 39 is followed by 0. `prevFrame` goes from 0
    // to 39.
    gotoPlay(currFrame_ + 1 < totalFrame() ? currFrame_ + 1 : 0);
}

void ZSkeletonClip::prevFrame() {
    gotoPlay((currFrame_ > 0 ? currFrame_ : totalFrame()) - 1);
}

void ZSkeletonClip::play() {
    if (isDisposed()) return;

    isPlay_ = true;
    AnimationClock::add(this);
    // The name is still empty when the jump to frame 0 in `construct` showed no label. The labels
    // then play one after another.
    if (labels_.size() > 0 && currLabel_.empty()) playInTurn(0);
}

void ZSkeletonClip::stop(bool /*isStopChild*/) {
    isPlay_ = false;
    AnimationClock::remove(this);
}

void ZSkeletonClip::advanceTime(double time) {
    // The end of a pass has listeners, which may stop the clip or start another label.
    const auto movePose = [this, start = starts_, wasPlaying = isPlay_](double seconds) {
        ZSkeletonAnimation::advanceTime(seconds);
        return starts_ == start && isPlay_ == wasPlaying;
    };
    // With `isSkipFrame` the pose follows the clock smoothly, and only the counter moves in whole
    // frames.
    if (isDisposed() || (isSkipFrame && !movePose(time))) return;

    residue_ += time;
    // At a length of 0.0416 and calls of 0.02, the third call brings the sum to 0.06, steps one
    // frame and leaves 0.0184. A long call steps one frame at most, and the remainder waits for
    // later calls.
    if (residue_ < frameLength_) return;

    // Taken off before the pose moves: a listener's new label sets the remainder to 0, and
    // subtracting after that would make it negative.
    residue_ -= frameLength_;
    if (!isSkipFrame && !movePose(frameLength_)) return;
    // The counter waits on the label's last frame until `completeHandle` ends the pass.
    if (currFrame_ + 1 >= label_.end) return;

    ++currFrame_;
    stepFrame();
}

void ZSkeletonClip::completeHandle() {
    // Once a listener has started another label, the rest of this pass must not be applied to that.
    const auto isSuperseded = [this, start = starts_] { return starts_ != start || isDisposed(); };

    // The frames that the counter has not reached still owe their areas, effects and scripts.
    while (currFrame_ + 1 < label_.end) {
        // If the pass ends with the counter at 12 in a label that ends at 15, frames 13 and 14 are
        // stepped now.
        ++currFrame_;
        stepFrame();
        if (isSuperseded()) return;
    }
    dispatchEventWith(ZClip::EVENT_FRAME_COMPLETE, false, currLabel_);
    if (const auto host = ecz) guardQuietly([&] { host->frameComplete(0); });
    // `noLoop` is read again from the record, so setting it during a pass makes that pass the
    // last.
    if (isSuperseded() || !isPlay_ || !label_.loops || label_.record.opt("noLoop")) return;

    if (playsInTurn_) return playInTurn(label_.index + 1);
    // The track loops by itself; only the counter has to be taken back.
    currFrame_ = label_.begin;
    stepFrame();
}

/// The entry for the present frame in one of the maps by label and frame within it.
Value ZSkeletonClip::ofLabelFrame(Key table) const {
    const Value byFrame = mcObj_[table].opt(label_.name);
    // Counted from the label's start: frame 12 of a label that begins at 10 is looked up under 2.
    return byFrame.isPresent() ? byFrame[labelFrameI_] : Value();
}

Value ZSkeletonClip::frameMoveAt(int frame) const {
    const Value moves = mcObj_.opt("frameMoveObj");
    if (!moves.isRecord()) return nullptr;

    const auto inLabel = [&](const Value& label, int begin) {
        const Value byFrame = moves.get(label);
        const Value move = byFrame.isPresent() ? byFrame[frame - begin] : Value();
        return move.isPresent() ? move : Value(nullptr);
    };
    // The present label comes first, so it decides where spans overlap. Other frames are looked up
    // in the span that holds them.
    if (frame >= label_.begin && frame < label_.end) return inLabel(Value(label_.name), label_.begin);
    for (int index = labels_.size() - 1; index >= 0; --index) {
        const Value record = labels_[index];
        const int begin = record["begin"].toInt();
        if (frame >= begin && frame < record["end"].toInt()) return inLabel(record["label"], begin);
    }
    return nullptr;
}

void ZSkeletonClip::stepFrame() {
    // Must come before the two lookups below, which use it as their key.
    labelFrameI_ = currFrame_ - label_.begin;
    // Read first: a listener that starts another label has shown that label's first frame already.
    const int frame = currFrame_;
    const Value areas = ofLabelFrame("areaObject");
    const Value effects = ofLabelFrame("effects");

    // Cleared on a frame without areas, so that the previous frame's do not linger. It is set
    // before the events go out, because their listeners read it through `getCurrArea`.
    currArea_ = areas.isPresent() ? areas : nullptr;
    if (areas.isPresent()) dispatchEventWith(ZClip::EVENT_AREA, false, areas);
    // Disposal is tested here because a listener to the areas may just have disposed of the clip.
    if (effects.isPresent() && !isNoShowEffect && !isDisposed()) {
        if (!effects_) effects_ = make<SkeletonEffects>();
        effects_->show(*this, effects);
    }
    runScript(frame);
    dispatchEventWith(ZClip::EVENT_ENTER_FRAME);
}

void ZSkeletonClip::runScript(int frame) {
    // A script can dispose of the clip, which clears `ecz`; this reference keeps the host alive
    // until the call returns.
    const auto host = ecz;
    if (!host) return;

    // Scripts are keyed by the frame of the whole clip, unlike areas and effects, which count
    // within the label.
    if (const Value source = mcObj_["scriptObj"][frame]) host->exeScript(source.str(), frame);
}

EventDispatcher* ZSkeletonClip::heardAs() {
    // Held weakly, as the holder owns this clip as its child. Once the holder is gone, the clip is
    // the target itself.
    const Ref<EventDispatcher> holder = holder_.lock();
    return holder ? holder.get() : this;
}

// Place and size.

void ZSkeletonClip::setDirection(int direction) {
    direction_ = direction < 0 ? -1 : 1;
    // Applies the new sign to the present size: a scale of 2 becomes -2 when the direction is -1.
    setScaleX(scaleX());
}

void ZSkeletonClip::turnDirection(bool /*isForce*/) {
    setDirection(-direction_);
}

void ZSkeletonClip::setScaleX(double scale) {
    // The sign of the given scale is dropped, so a clip is mirrored through its direction alone:
    // -3 with direction 1 gives 3.
    ZSkeletonAnimation::setScaleX(std::abs(scale) * direction_);
}

void ZSkeletonClip::setX(double x) {
    ZSkeletonAnimation::setX(x);
    // Makes the next `xNum` measure the pose again, which renews the whole box.
    box_.x = kNaN;
}

void ZSkeletonClip::setY(double y) {
    ZSkeletonAnimation::setY(y);
    box_.y = kNaN;
}

double ZSkeletonClip::width() const {
    // Measured only while NaN, so the width does not follow each change of pose. It stays NaN as
    // long as no slot has shown anything.
    if (isNaN(box_.width)) measure();
    return box_.width * std::abs(scaleX());
}

double ZSkeletonClip::height() const {
    if (isNaN(box_.height)) measure();
    return box_.height * scaleY();
}

double ZSkeletonClip::xNum() const {
    if (isNaN(box_.x)) measure();
    // The offset of the box from the clip's origin, with its sign: a box at -30 under a scale of
    // -1 gives 30.
    return box_.x * scaleX();
}

double ZSkeletonClip::yNum() const {
    if (isNaN(box_.y)) measure();
    return box_.y * scaleY();
}

}  // namespace quorin
