/*
 * Builds a clip that is either a plain frame clip or a shell around a skeleton clip, and thins out
 * the events raised on it. `construct` makes the choice by looking the name up in the library's
 * `aliasObj`; from then on a set `zcs_` sends playing, queries and listeners to the skeleton.
 * `skeletonFrameHandle` copies what the skeleton knows of its frame into the fields that a frame
 * clip would fill. `dispatchEvent` runs the burst check and then the repeat check, both on the
 * type's record in `passages_`, before `raise` hands the event on.
 */
#include "movie/ZGameClip.h"

#include <cmath>

#include "movie/ZSkeletonClip.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr Key kRootName = "root";
constexpr double kBurstMs = 10;
// Counted with the event that opens the burst.
constexpr int kMostInBurst = 2;
/// In design pixels.
constexpr double kLeastMove = 10;
constexpr double kMsPerSecond = 1000;

const auto kClass = defineClass<ZGameClip, ZClip>("movie.ZGameClip")
                        .constructor<Value, std::string, double>({{}, {}, 1})
                        .staticField("dispatchInterval", &ZGameClip::dispatchInterval)
                        .staticField("minMoveCheck", &ZGameClip::minMoveCheck)
                        .property("zcs", &ZGameClip::zcs)
                        .field("daiji", &ZGameClip::daiji);

Value findLibrary(const Value& libObj) {
    // Anything but text is taken to be the library itself. A name that is not loaded is logged,
    // and the absent value still goes back to `construct`.
    if (!libObj.isText()) return libObj;

    const Value loaded = ZAssetManager::getInstance()->getLibObj(libObj.view());
    if (loaded.isAbsent()) Log::debug("没有在内存中找到库文件:" + libObj.str(), Log::ERROR);
    return loaded;
}

std::string defaultName(const Value& libObj) {
    const auto entries = libObj.opt("aliasObj").as<Record>();
    // With an entry "hero" and no "root" among `mcObjs` the name is "hero"; with a "root" there it
    // is "root", which `construct` still looks up among the skeleton entries first.
    const bool takesEntry = entries && !entries->empty() && libObj["mcObjs"].opt(kRootName).isAbsent();
    return takesEntry ? entries->keys().front() : kRootName.str();
}

bool isMoveLike(Key type) {
    return type == ZGameClip::EVENT_SPRITE_MOVE_LISTENER || type == ZGameClip::EVENT_BORDER_TOUCH ||
           type == ZClip::EVENT_MOVE;
}

}  // namespace

int ZGameClip::dispatchInterval = 5;
double ZGameClip::minMoveCheck = kNaN;

void ZGameClip::construct(const Value& libObj, std::string_view mcName, double scale) {
    construct(libObj, mcName, ClipOptions{.scale = scale});
}

void ZGameClip::construct(const Value& libObj, std::string_view mcName, const ClipOptions& options) {
    const Value lib = findLibrary(libObj);
    guard("ZGameClip:", [&] {
        const std::string name = mcName.empty() ? defaultName(lib) : std::string(mcName);
        if (lib.opt("aliasObj").opt(name).isPresent()) {
            // The base is set up without a library, as an empty display that can take the skeleton
            // as its child.
            ZClip::construct();
            return wrapSkeleton(lib, name, options.set_libScale);
        }
        ZClip::construct(lib, name,
                         ClipOptions{.scale = options.scale,
                                     .delayInit = options.delayInit,
                                     .isInSkeleton = options.isInSkeleton,
                                     .set_blendMode = options.set_blendMode,
                                     .set_libScale = options.set_libScale,
                                     .srcLibObj = options.srcLibObj,
                                     .initObj = options.initObj});
    });
}

void ZGameClip::wrapSkeleton(const Value& libObj, const std::string& entryName, double set_libScale) {
    zcs_ = make<ZSkeletonClip>(libObj, entryName);
    // Effects are then put into this clip, next to the skeleton, and so move and scale with it.
    zcs_->isInEffectMC = true;
    // Makes the skeleton's events name this clip as their target, through `heardAs`.
    zcs_->setHolder(this);
    // Ahead of the owner's listeners, which read `currFrameObj`.
    zcs_->addEventListener(EVENT_ENTER_FRAME, bind(&ZGameClip::skeletonFrameHandle));

    // The base was constructed without these, so they are filled in by hand for code that reads
    // them from a frame clip.
    libObj_ = libObj;
    mcName_ = entryName;
    mcObj_ = zcs_->mcObj();
    // Written into the library's entry, which the other clips of that entry share.
    if (mcObj_["direction"].isAbsent()) mcObj_.set("direction", 1);
    addChild(zcs_);
    keepSkeletonFrameTime();

    const int screenH = mcObj_["screenH"].toInt();
    // A given scale wins. Otherwise a stage height of 640 and a `screenH` of 320 give 2, and an
    // entry without a positive `screenH` gives 1.
    setLibScale(givenOr(set_libScale, screenH > 0 ? givenOr(Util::stageH / screenH, 1) : 1));
}

// The actor reads a skeleton's areas and root motion where it reads a frame clip's. All clips of the entry
// share the records.
void ZGameClip::skeletonFrameHandle() {
    if (mcObj_["frameObj"].isAbsent()) mcObj_.set("frameObj", Value::record());

    const Value frames = mcObj_["frameObj"];
    const int frame = zcs_->currentFrame();
    // Built at the first visit to a frame and reused afterwards. The area is the right one because
    // the skeleton sets it before it raises its frame event.
    if (frames[frame].isAbsent()) {
        const Value record = Value::record({{"area", zcs_->getCurrArea()}});
        if (const Value move = zcs_->frameMoveAt(frame); move.isPresent()) record.set("fmo", move);
        frames.put(frame, record);
    }
    currFrameObj = frames[frame];
    // A fighter walks only by its labels' root motion.
    if (currFrameObj.has("fmo")) dispatchEventWith(EVENT_MOVE, false, getScaleMo(currFrameObj));
}

void ZGameClip::getFrameObject(int frameIndex, const Function& getRetFun, const std::vector<Value>& argas) {
    if (!zcs_) return ZClip::getFrameObject(frameIndex, getRetFun, argas);

    const Value move = zcs_->frameMoveAt(frameIndex);
    if (move.isAbsent()) return;
    // The callback gets the record ahead of the caller's own arguments: `argas` of (a, b) arrives
    // as (record, a, b). It is called at once, and not at all for a frame without root motion.
    std::vector<Value> arguments = argas;
    arguments.insert(arguments.begin(), Value::record({{"fmo", move}}));
    guardQuietly([&] { getRetFun.apply(arguments); });
}

void ZGameClip::dispose() {
    // Emptied before the base disposes, so that an event raised on the way out is not held back by
    // what passed earlier.
    passages_.clear();
    ZClip::dispose();
}

// Playing.

void ZGameClip::play() {
    zcs_ ? zcs_->play() : ZClip::play();
}

void ZGameClip::stop(bool isStopChild) {
    zcs_ ? zcs_->stop(isStopChild) : ZClip::stop(isStopChild);
}

bool ZGameClip::isPlay() const {
    return zcs_ ? zcs_->isPlay() : ZClip::isPlay();
}

Value ZGameClip::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    if (!zcs_) return ZClip::gotoPlayLabel(std::move(label), isPlayToEnd, reverse);

    // The caller's `isPlayToEnd` is not passed on, since the skeleton would read that argument as
    // "loop". A `noLoop` in the record still ends the label after one pass.
    const Value record = zcs_->gotoPlayLabel(std::move(label), true, reverse);
    if (record.isAbsent()) return nullptr;

    setCurrPlayLabel(zcs_->currLabel());
    // The skeleton has applied this scale to itself already; going through the setter also brings
    // `realTimeScale` and `frameTime` into line.
    setTimeScale(record["timeScale"].numberOr(1));
    return record;
}

Value ZGameClip::gotoStopLabel(std::string label, bool isStopChild) {
    return zcs_ ? zcs_->gotoStopLabel(std::move(label), isStopChild)
                : ZClip::gotoStopLabel(std::move(label), isStopChild);
}

void ZGameClip::gotoStop(int frame, bool isStopChild) {
    zcs_ ? zcs_->gotoStop(frame, isStopChild) : ZClip::gotoStop(frame, isStopChild);
}

double ZGameClip::timeScale() const {
    return zcs_ ? zcs_->timeScale() : ZClip::timeScale();
}

void ZGameClip::setTimeScale(double scale) {
    if (!zcs_) return ZClip::setTimeScale(scale);

    zcs_->setTimeScale(scale);
    realTimeScale = scale;
    keepSkeletonFrameTime();
}

// The actor paces the root motion between frames, and the time of its skills, by this.
void ZGameClip::keepSkeletonFrameTime() {
    // The entry's `fps` is a frame's length in seconds. At 0.0416 and a scale of 1 this is 41.6 ms
    // before it is made whole, and at a scale of 2 it is 20.8.
    frameTime = toInt(mcObj_["fps"].toNumber() * kMsPerSecond / realTimeScale);
}

void ZGameClip::setIsInEffectMC(bool isInside) {
    if (!zcs_) return ZClip::setIsInEffectMC(isInside);

    // `SkeletonEffects` reads this flag: when it is false, effects go beside this clip in its
    // parent instead of inside it.
    zcs_->isInEffectMC = isInside;
}

// Queries.

int ZGameClip::currentFrame() const {
    return zcs_ ? zcs_->currentFrame() : ZClip::currentFrame();
}

int ZGameClip::totalFrame() const {
    return zcs_ ? zcs_->totalFrame() : ZClip::totalFrame();
}

const std::string& ZGameClip::getCurrLabel() const {
    return zcs_ ? zcs_->getCurrLabel() : ZClip::getCurrLabel();
}

Value ZGameClip::getCurrLabelObj() const {
    return zcs_ ? zcs_->getCurrLabelObj() : ZClip::getCurrLabelObj();
}

Value ZGameClip::getLabels() const {
    return zcs_ ? zcs_->getLabels() : ZClip::getLabels();
}

Value ZGameClip::getLabelObj(Key label) const {
    return zcs_ ? zcs_->getLabelObj(label) : ZClip::getLabelObj(label);
}

bool ZGameClip::getIsExistLabel(Key label) const {
    return zcs_ ? zcs_->getLabelObj(label).isPresent() : ZClip::getIsExistLabel(label);
}

Value ZGameClip::getCurrArea(bool isDG, bool isNoClone) {
    return zcs_ ? zcs_->getCurrArea() : ZClip::getCurrArea(isDG, isNoClone);
}

double ZGameClip::width() const {
    // The skeleton's width already holds its own scale, so only this clip's is added. A mirrored
    // clip has a negative `scaleX`: 100 at -1.5 gives 150.
    return zcs_ ? zcs_->width() * std::abs(scaleX()) : ZClip::width();
}

double ZGameClip::height() const {
    return zcs_ ? zcs_->height() * scaleY() : ZClip::height();
}

// Events.

void ZGameClip::addEventListener(Key type, const Function& listener) {
    // Removal has to take the same road, or it would look for the listener on the wrong
    // dispatcher.
    zcs_ ? zcs_->addEventListener(type, listener) : ZClip::addEventListener(type, listener);
}

void ZGameClip::removeEventListener(Key type, const Function& listener) {
    zcs_ ? zcs_->removeEventListener(type, listener) : ZClip::removeEventListener(type, listener);
}

void ZGameClip::dispatchEventWith(Key type, bool bubbles, const Value& data) {
    zcs_ ? zcs_->dispatchEventWith(type, bubbles, data) : ZClip::dispatchEventWith(type, bubbles, data);
}

void ZGameClip::dispatchEvent(const Ref<Event>& event) {
    // The reference points into `passages_`, which grows when a listener raises a type not seen
    // before. It must not be used once `raise` has run.
    Passage& passage = passageOf(event->type);
    if (!passesBurstCheck(passage)) return;

    if (isDispose()) {
        if (event->type.key() == EVENT_MC_DISPOSE) guardQuietly([&] { raise(event); });
        return;
    }
    if (!passesRepeatCheck(passage, *event)) return;

    try {
        raise(event);
    } catch (const std::exception& error) {
        // Caught here, so that a failing listener does not break off the code that raised the
        // event.
        Log::debug(fmt::format("dispatchEventErr:{} {}", error.what(), event->type), Log::ERROR);
    }
}

void ZGameClip::raise(const Ref<Event>& event) {
    zcs_ ? zcs_->dispatchEvent(event) : ZClip::dispatchEvent(event);
}

ZGameClip::Passage& ZGameClip::passageOf(const Text& type) {
    for (Passage& passage : passages_)
        if (passage.type.key() == type.key()) return passage;
    return passages_.emplace_back(Passage{type});
}

bool ZGameClip::passesBurstCheck(Passage& passage) const {
    const Key type = passage.type;
    // With events at 0, 4, 8, 13 and 15 ms, those at 0 and 4 pass. The ones at 8 and 13 are held
    // back, and leave `burstTime` at 4, so the one at 15 is 11 ms away and opens a new burst. A
    // first event passes because its difference from NaN is not below the limit.
    if (type != EVENT_MC_PROP && Clock::now() - passage.burstTime < kBurstMs) {
        if (isMoveLike(type)) {
            if (isNaN(minMoveCheck)) minMoveCheck = kLeastMove * Util::powerScale;
            // A move that is too small is dropped before it is counted, so it does not use up the
            // burst's second place.
            if (std::abs(x() - passage.x) < minMoveCheck) return false;
        }
        if (++passage.repeats >= kMostInBurst) return false;
    } else {
        passage.repeats = 0;
    }
    passage.burstTime = Clock::now();
    passage.x = x();
    return true;
}

bool ZGameClip::passesRepeatCheck(Passage& passage, const Event& event) const {
    const Key type = passage.type;
    if (type == EVENT_DIE) return true;

    // An entered frame is news when its number has changed; for other types, carrying data is
    // enough.
    const bool saysNothingNew =
        type == EVENT_ENTER_FRAME ? passage.frame == currFrame : event.data.isAbsent();
    // At an interval of 5, an event without news that follows one at 100 ms is held back at 105
    // and passes at 106.
    if (saysNothingNew && Clock::now() - passage.time <= dispatchInterval) return false;

    passage.time = Clock::now();
    passage.frame = currFrame;
    return true;
}

}  // namespace quorin
