/*
 * Takes a clip from construction through binding to disposal. `construct` enters it in a
 * process-wide map, takes over the parent's rules and the options, and calls `setMovieObject`,
 * which resolves the library and looks up the clip record. A record that is at hand leads straight
 * to `getMcObjRet`, which resets playing and shows the first frame; otherwise a library with a
 * `tid` asks the worker, and `getMcObjFromWorker` receives the answer. `dispose` takes the clip
 * out of the map, tears down what it holds, announces the end and only then disposes the base
 * sprite.
 */
#include "movie/clip/ZClip.h"

#include <map>

#include "movie/ZBlendMode.h"
#include "movie/clip/ClipFrames.h"
#include "movie/clip/Facets.h"
#include "movie/clip/LayerPass.h"
#include "movie/script/ExecZScript.h"
#include "platform/display/Screen.h"
#include "platform/time/Clock.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/WorkerBridge.h"

namespace quorin {
namespace {

constexpr std::string_view kDefaultName = "root";

/// By serial number, and so oldest first. Never destroyed, since clips may outlive the other statics.
std::map<uint64_t, Ref<ZClip>>& liveClips() {
    static auto& clips = *new std::map<uint64_t, Ref<ZClip>>;
    return clips;
}

void setInSceneRegistry(const Ref<Object>& object, bool isIn) {
    isIn ? Util::addTurnStageDispose(object) : Util::removeTurnStageDispose(object);
}

}  // namespace

ZClip::ZClip() {
    ZBlendMode::registerAll();
}

ZClip::~ZClip() = default;

void ZClip::construct(const Value& libObj, std::string_view mcName, double scale) {
    construct(libObj, mcName, ClipOptions{.scale = scale});
}

void ZClip::construct(const Value& libObj, std::string_view mcName, const ClipOptions& options) {
    static uint64_t lastSerial = 0;
    serial_ = ++lastSerial;
    // Serials only rise, so the end is the right place for each new entry. This comes before the
    // return for a missing library, so an empty clip is listed too and needs `dispose` like the
    // others.
    liveClips().emplace_hint(liveClips().end(), serial_, this);
    createTime = Clock::now();
    if (libObj.isAbsent()) return;

    // Order decides who wins: `initObj` overrides what the parent handed down, and the options
    // assigned below override `initObj`. Each member is guarded by itself, so one that fails does
    // not keep the rest from being set.
    if (options.parentZM) inheritFrom(*options.parentZM);
    for (const Entry& member : options.initObj.entries())
        guardQuietly([&] { setMember(member.key, member.value); });
    volumeScale_ = givenOr(volumeScale_, 1);

    isPlaySound_ = options.isPlaySound;
    isAutoSetFilters = options.isAutoSetFilters;
    aliasEffectLib = options.aliasEffectLib;
    hiddenEffect = options.hiddenEffect.isPresent() ? options.hiddenEffect : Value::record();
    srcLibObj = options.srcLibObj;
    set_blendMode = options.set_blendMode;
    isInSkeleton = options.isInSkeleton;
    cn = kClassName;
    isInEffectMC_ = true;
    setTouchable(false);
    jScale_ = 1;
    isPlay_ = false;
    isAutoStop = true;
    color_ = kNoTint;
    catchMatrix_ = transformationMatrix();

    if (const auto screen = Screen::current()) Util::setStage(screen->stage());
    // A nested clip follows its parent: if the parent was taken out of the scene registry, clips
    // that it makes later stay out as well.
    isAddTurnStageDispose_ = !options.parentZM || options.parentZM->isAddTurnStageDispose_;
    if (isAddTurnStageDispose_) Util::addTurnStageDispose(this);

    setMovieObject(libObj, mcName, options.scale, options.delayInit, options.set_libScale);
    // The first frame's script may have disposed the clip already. The listener is the clip's own, whatever a
    // subclass does with those of others.
    if (!isDispose()) ZSprite::addEventListener(EVENT_ADDED_TO_STAGE, bind(&ZClip::stageHandle));
}

void ZClip::inheritFrom(const ZClip& parentZM) {
    // Nothing is bound yet at this point, so the skins are added without a flush.
    for (const Value& skin : parentZM.mergeLibV) addMergeTextureLib(skin, false);
    // `inheritTints` reads the parent's facet unchecked.
    if (parentZM.tints_) inheritTints(parentZM);
    for (const auto& [linkName, isVisible] : parentZM.visibleLink.entries())
        visibleLinkDisplay(linkName, isVisible.truthy());
    for (const auto& [linkName, rule] : parentZM.scaleLink.entries())
        scaleLinkDisplay(linkName, rule["s"].toNumber(), rule["p"].toInt());
    volumeScale_ = parentZM.volumeScale_;
}

// The keys are member names, since `construct` assigns an `initObj` through `setMember`.
Value ZClip::inheritedMembers() const {
    return Value::record({{"maxEffectScale", maxEffectScale}, {"volumeScale", volumeScale_}});
}

// The first frame was shown off the stage, where ripples and particles do not start.
void ZClip::stageHandle() {
    // Removes itself, so that only the first arrival on the stage flushes the frame's info.
    ZSprite::removeEventListener(EVENT_ADDED_TO_STAGE, bind(&ZClip::stageHandle));
    flushFrameInfo();
}

// The result is a copy, so a caller may dispose clips while going through it.
std::vector<Ref<ZClip>> ZClip::memoryDebugCatch() {
    std::vector<Ref<ZClip>> clips;
    clips.reserve(liveClips().size());
    for (const auto& [serial, clip] : liveClips()) clips.push_back(clip);
    return clips;
}

Value ZClip::getFrameMovieObject(const Value& o, int frameI) {
    return ZAssetManager::getFrameMovieObject(o, frameI);
}

// Binding.

Value ZClip::resolveLib(const Value& libObj) {
    return libObj.isText() ? ZAssetManager::getInstance()->getLibObj(libObj.view()) : libObj;
}

// May be called again on a bound clip. If the library cannot be resolved, the former binding
// stays, apart from `defSkinObj`, which is already cleared.
void ZClip::setMovieObject(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                           std::optional<double> set_libScale) {
    if (libObj.isAbsent() || isDispose()) return;

    const std::string name(mcName.empty() ? kDefaultName : mcName);
    Value lib = resolveLib(libObj);
    defSkinObj = nullptr;
    if (lib.isAbsent()) return;

    // A library with `moveDataObj` is a skin: it is kept and added as such, while the clip itself
    // is bound to the data inside.
    if (const Value clipData = lib["moveDataObj"]) {
        defSkinObj = lib;
        addMergeTextureLib(lib, false);
        lib = clipData;
    }
    libObj_ = lib;
    mcName_ = name;
    initLibObj();

    // Only a missing value becomes 1. NaN passes through and makes `getMcObjRet` fit the clip to
    // the stage.
    const double libScale = set_libScale.value_or(1);
    if (mcObj_.isPresent()) return getMcObjRet(libScale, scale, delayInit);

    // The scales, the delay and the name travel with the request, so that binding can go on when
    // the record arrives. Until then the clip has no `mcObj_`.
    if (const Value tid = lib["tid"]; tid.isPresent()) {
        isGetWorkering = true;
        Util::getWorkerObject(Value::record({{"tid", tid}, {"type", "mcObj"}, {"mcName", name}}),
                              bind(&ZClip::getMcObjFromWorker),
                              Value::list({libScale, scale, delayInit, name}), isDelayGetWorker);
        return;
    }
    checkSkeleton();
    if (lib["aliasObj"].opt(mcName_).isAbsent()) Log::debug("错误！没有找到动画文件:" + name, Log::ERROR);
}

// Keeps the name, the frame and the scale, because `getMcObjRet` is not called. `initLibObj` does
// set the time scale back to 1.
void ZClip::setSameMovieObject(const Value& libObj) {
    const Value lib = resolveLib(libObj);
    if (lib.isAbsent() || isDispose()) return;

    libObj_ = lib;
    initLibObj();
    forgetAppliedItems();
    parentAdvanceTime_ = 0;
    forceStep();
}

bool ZClip::isSame(const Value& libObj, std::string_view mcName) const {
    return libObj_.isPresent() && libObj_.same(resolveLib(libObj)) && mcName_ == mcName;
}

void ZClip::initLibObj() {
    if (libObj_.isAbsent()) return;

    // A record marked `init` only holds the place of a skeleton entry.
    const Value record = libObj_["mcObjs"].opt(mcName_);
    mcObj_ = record.isRecord() && !record["init"] ? record : nullptr;
    frames_ = nullptr;
    if (mcObj_.isAbsent()) return;

    mcLabelObj = record["frameLabels"];
    srcLabelObj_ = nullptr;
    if (areaDisplays_) disposeAreaDisplays();
    srcTimeScale_ = pTimeScale_ = realTimeScale = 1;
    isParentPlaying_ = false;
    scriptObj2_ = record["scriptObj2"];
    dObj_ = record["dObj"];
    frameTime = record["frameTime"].toInt();

    if (!record["isParse"]) ZAssetManager::unMcObject(record);
    // The frames of a record from the worker arrive one by one.
    if (record["frameLayer"].isAbsent()) record.set("frameLayer", Value::record());
    frames_ = ClipFrames::of(record);
    // Layers that the new record does not have are dropped: going from five layers to three
    // removes those with index 3 and 4.
    dropLayersFrom(frames_->layerCount());
}

// Only the default name is replaced, by the first key of `aliasObj`. A name that the caller chose
// stays, even if it is not found.
void ZClip::checkSkeleton() {
    if (mcName_ != kDefaultName) return;

    const auto skeletons = libObj_["aliasObj"].as<Record>();
    if (skeletons && !skeletons->empty()) mcName_ = skeletons->keys().front();
}

void ZClip::getMcObjRet(double set_libScale, double scale, bool delayInit) {
    if (mcObj_.isAbsent()) return;

    isInitEvent_ = isGetWorkering = true;
    const int screenH = mcObj_["screenH"].toInt();
    // A given scale is used as it is. For NaN, a stage height of 720 and a `screenH` of 360 give
    // 2; without a positive `screenH` the scale is 1.
    libScale_ = givenOr(set_libScale, screenH > 0 ? givenOr(Util::stageH / screenH, 1) : 1);

    direction_ = 1;
    currFrame = -1;
    totalFrame_ = mcObj_["totalFrame"].toInt();
    beginFrame = 0;
    endFrame = -1;
    srcTimeScale_ = 1;
    isLoop = true;
    currArea = nullptr;
    forgetAppliedItems();
    // A clip that is bound again may have stepped in this very millisecond.
    parentAdvanceTime_ = parentPlayTime = 0;

    // Must follow the new `libScale_`, since the scale that shows is the product of both.
    setScale(scale);
    // A time of 0 forces the step that shows the first frame. With `delayInit` that is left to the
    // first regular step.
    if (!delayInit) advanceTime(0);
}

void ZClip::setRemoveTurnStageDispose(bool remove) {
    isAddTurnStageDispose_ = !remove;
    setInSceneRegistry(this, !remove);
    // The displays that layers keep for later frames belong to the clip as much as those that show.
    std::vector<Ref<DisplayObject>> held = children();
    for (const auto& layer : layerObj_)
        for (const auto& display : layer->displays()) held.push_back(display);

    for (const auto& display : held) {
        if (const auto clip = display.as<ZClip>()) {
            // A clip can be both a child and a layer's display. After the first visit its flag no
            // longer equals `remove`, so it is not gone through twice.
            if (clip->isAddTurnStageDispose_ == remove) clip->setRemoveTurnStageDispose(remove);
        } else if (IDisplay::of(display)) {
            setInSceneRegistry(display, !remove);
        }
    }
}

// Disposal.

void ZClip::dispose() {
    if (isDispose()) return;

    // From here on the clip reads as disposed, whatever its teardown calls.
    Object::dispose();
    liveClips().erase(serial_);
    // Guarded, so that an error in the teardown does not keep the clip in its parent, on the clock
    // or in the scene registry.
    guard("zclipDisposeErr:", [&] { tearDown(); });

    removeFromParent();
    AnimationClock::remove(this);
    Util::removeTurnStageDispose(this);
    // Listeners hear of the end when the clip has already left its parent and the clock, but
    // before the base sprite is disposed.
    guard("ZClipDisposeErr:", [&] { dispatchEventWith(EVENT_MC_DISPOSE); });
    ZSprite::dispose();
}

void ZClip::tearDown() {
    // Facets are null until they are first used, hence the checks here and below.
    if (particles_) disposeParticles();
    if (bindingPoints_) bindingPoints_->bindEffectArr.clear();
    // This and the next reset belong ahead of `stop()`, which then runs without an earlier stop
    // time or a hold by the parent.
    stoppedAt_ = kNaN;
    isChildContral_ = false;
    stop();
    if (effects_) disposeEffects();
    if (tints_) disposeTints();
    isPlayPower_ = false;
    disposeLayerImg();
    if (boundDisplays_) disposeBindDisplays();
    if (areaDisplays_) disposeAreaDisplays();
    if (ecz) ecz->dispose();

    ecz = nullptr;
    obj = op = defSkinObj = effectP = zobj = nullptr;
}

// Starts with the newest clip and looks at the map afresh in each round, because disposing one
// clip may dispose others or even make new ones.
void ZClip::disposeAll() {
    while (!liveClips().empty()) {
        const Ref<ZClip> newest = liveClips().rbegin()->second;
        // Erased before `dispose` is called, so the loop moves on even if that call fails or
        // returns at once for a clip already disposed.
        liveClips().erase(newest->serial_);
        guard("zclipDisposeErr:", [&] { newest->dispose(); });
    }
}

}  // namespace quorin
