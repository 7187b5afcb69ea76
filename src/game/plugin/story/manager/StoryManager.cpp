#include "game/plugin/story/manager/StoryManager.h"

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/camera/CameraLogic.h"
#include "game/plugin/story/ZGamePlugin.h"
#include "game/talk/LargeTalk.h"
#include "game/talk/Skip.h"
#include "game/world/ZWorld.h"
#include "logic/rules/StageHooks.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/sound/PlaySound.h"
#include "movie/video/ZVideoImage.h"
#include "platform/display/Quad.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/State.h"

// The manager's life: construction and resume, the init pass, the step, holds, skip, progress, the normal
// end, disposal and the scene change.

namespace quorin {
namespace {

using C = StoryManager;

const auto kMembers = defineClass<C>(C::kQualifiedName)
                          .method("isHold", &C::isHold)
                          .method("getIsInit", &C::getIsInit)
                          .method("init", &C::init)
                          .method("start", &C::start, {{}, {}})
                          .method("skip", &C::skip)
                          .method("dispose", &C::dispose)
                          .method("nextCG", &C::nextCG)
                          .property("missionStoryID", [](C& story) { return Value(story.missionStoryID); })
                          .property("skipType", [](C& story) { return Value(story.skipType); });

/// The step that a row which does not hold, or a skipped row, defers to the next turn.
constexpr double kDeferredStepMs = 1;
/// After disposal: the held scene switch, or else the black cover's removal.
constexpr double kOutStartMs = 10;
constexpr double kMaskRemovalMs = 1000;
constexpr std::string_view kEndOutright = "直接结束";
/// Words of a row's params text that keep the init pass going, and that end it.
constexpr std::string_view kInitWord = "初始化";
constexpr std::string_view kInitEnders[] = {"时间:", "速度:", "跳转场景", "黑屏"};
constexpr std::string_view kBlackScreen = "黑屏";
constexpr std::string_view kUnlockWord = "剧情解锁";

std::string paramsOf(const Value& row) {
    return row.opt("params").str();
}

/// The manager's own copies of the rows, so that what a run consumes never reaches the cached story.
Value copiesOf(const Value& arr) {
    const Value rows = Value::list();
    for (const Value& row : arr.items()) rows.push(row.shallowCopy());
    return rows;
}

std::string flagText(bool flag) {
    return flag ? "true" : "false";
}

}  // namespace

void StoryManager::construct(const Value& arr, const Value& mo) {
    dataObj = copiesOf(arr);
    missionObj = mo;
    isSave = false;
    const auto switcher = ShowCurrScriptLogic::getInstance();
    if (mo.isPresent()) {
        missionStoryID = mo.opt("storyId").maybeText();
        const Value saved = switcher->currGameStageInfo.opt("missionObj").opt(missionKey());
        if (saved.isPresent()) {
            index = saved.toInt();
            isResumed = true;
        }
    }
    switcher->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE, bind(&StoryManager::turnStageHandle));
}

std::string StoryManager::missionKey() const {
    return missionObj.opt("id").str() + "_" + missionObj.opt("childId").str();
}

void StoryManager::init() {
    guard("StoryManagerInitErr:", [this] {
        const auto switcher = ShowCurrScriptLogic::getInstance();
        if (Skip::forceStory) {
            if (ZWorld::instance) {
                switcher->isEffectFin = false;
                isSetEffectFin = true;
                PlaySound::dispose();
                PlaySound::init();
                if (const auto builder = ShowStageLogic::instance) builder->init();
            }
            Skip::forceStory = false;
        }
        isInit = true;
        isHold_ = true;
        isEffectFin = switcher->isEffectFin;
        nextCG();
    });
}

void StoryManager::start(const Function& finRet, const Value& argas) {
    if (isDisposed()) {
        if (finRet) guardQuietly([&] { finRet.apply(fromValue<std::vector<Value>>(argas)); });
        return;
    }
    callBack_ = finRet;
    callBackArgas_ = argas;
    isInit = false;
    // A row waiting for its library runs when the library comes.
    if (!isLoading) nextCG();
}

void StoryManager::nextCG() {
    ++pendingSteps_;
    if (isStepping_) return;

    // Rows that do not hold step on from inside their pass. Those steps are taken here, one after the other,
    // so that a long story does not pile its rows onto the stack.
    const Ref<StoryManager> self(this);
    isStepping_ = true;
    try {
        while (pendingSteps_ > 0) {
            --pendingSteps_;
            stepOnce();
        }
    } catch (...) {
        isStepping_ = false;
        pendingSteps_ = 0;
        throw;
    }
    isStepping_ = false;
}

void StoryManager::stepOnce() {
    cancelNextDelay();
    if (isShowSelect || isDisposed()) {
        Log::debug(fmt::format("nextCG返回:{} {}", flagText(isShowSelect), flagText(isDisposed())));
        return;
    }
    if (!isInit && isHold_) disposeTouchMask();
    isChecking = false;
    if (srcSkipShow) Skip::setIsShow(*std::exchange(srcSkipShow, std::nullopt) == "true");
    isSkipNext = false;
    touchNext = true;
    if (index >= dataObj.size()) return cb();

    const Value row = dataObj[index];
    ++index;
    execData(row);
}

void StoryManager::emptyNext() {
    nextCG();
}

void StoryManager::nextLogic() {
    checkNextHold();
    nextCG();
}

void StoryManager::checkNextHold() {
    if (isDisposed() || isHold_ || index >= dataObj.size()) return;
    if (!text::contains(paramsOf(dataObj[index]), kUnlockWord)) takeHold();
}

void StoryManager::takeHold() {
    // A row that runs after disposal must not take the player's control for a story that has gone.
    if (isDisposed()) return;
    isHold_ = true;
    StoryLogic::getInstance()->addHold(Value(this));
}

void StoryManager::releaseHold(bool isClosePop, bool isEndSkip) {
    isHold_ = false;
    if (const auto host = StoryLogic::instance) host->removeHold(Value(this));
    if (isClosePop) clearPop();
    if (isEndSkip) {
        isSkip = false;
        isSkipNext = false;
    }
}

bool StoryManager::checkIsInitFin(const Value& o) {
    const std::string params = paramsOf(o);
    const MaybeText name = o.opt("name").maybeText();
    bool isEnd = false;
    if (!text::contains(params, kInitWord)) {
        for (const std::string_view word : kInitEnders) isEnd = isEnd || text::contains(params, word);
        // A plain black screen belongs to the opening while the stage's entry effect still plays.
        if (params == kBlackScreen && !isEffectFin) isEnd = false;
        isEnd = isEnd || o.opt("delay").isPresent() || o.opt("content").isPresent() ||
                o.opt("script").isPresent();
        isEnd = isEnd || (name && initNameCatch_.contains(*name));
    }
    if (!isEnd) {
        if (name) initNameCatch_.insert(*name);
        return false;
    }

    // The row is taken again as the first row of the started story.
    --index;
    initNameCatch_.clear();
    if (isSetEffectFin) {
        isSetEffectFin = false;
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
        if (const auto builder = ShowStageLogic::instance) builder->start();
    }
    return true;
}

void StoryManager::cancelNextDelay() {
    Timer::clear(std::exchange(nextDelay_, 0));
}

void StoryManager::scheduleNextCG() {
    cancelNextDelay();
    nextDelay_ = Timer::setTimeout(bind(&StoryManager::nextCG), kDeferredStepMs);
}

void StoryManager::disposeTouchMask() {
    const auto mask = TouchMask::instance;
    if (mask && mask->showID.identity() == this) mask->dispose();
}

void StoryManager::clearPop() {
    if (const auto speaker = std::exchange(parentTalk, nullptr)) speaker->hiddenBubble();
    for (const auto& actor : std::exchange(keepPopD, {})) actor->hiddenBubble();
}

void StoryManager::removeMaskQ() {
    if (const auto mask = std::exchange(maskQ, nullptr)) mask->removeFromParent(true);
}

// Skip.

void StoryManager::skip() {
    if (isDisposed()) return;

    cancelNextDelay();
    for (auto i = animatCatch.size(); i-- > 0;) {
        if (const auto video = animatCatch[i].as<ZVideoImage>()) video->dispose();
    }
    removeMaskQ();
    if (skipType == kEndOutright) {
        Skip::forceEndTime = Clock::now();
        return cb();
    }
    if (skipType) {
        const std::string storyId = *skipType;
        Skip::forceStory = true;
        cb();
        ShowTalkLogic::getInstance()->gotoStoryID(storyId);
        return;
    }

    isSkip = true;
    // A camera move that the row waits for ends with the skip, and so must its wait.
    const bool isCameraWaited = removeCameraFinListeners();
    if (moveingCatch.empty() && delayCatch.empty()) isSkipNext = true;
    const bool isMoveCallbackRun = skipWalks();
    skipDelays(isMoveCallbackRun);
    if (isCameraWaited) isSkipNext = true;
    if (isSkipNext) nextCG();
}

bool StoryManager::skipWalks() {
    bool isMoveCallbackRun = false;
    for (const Moving& walk : std::vector<Moving>(moveingCatch)) {
        const auto actor = walk.mover.as<ZGameSprite>();
        if (!actor) continue;
        const auto ai = actor->getAi();
        const Value move = ai ? ai->checkMoveObj() : Value();
        if (ai) {
            ai->checkMoveObj(nullptr);
            ai->stop();
        }
        if (const double x = walk.o.opt("delaySetX").toNumber(); !isNaN(x)) actor->setX(x);
        // A lane word is no height; only a number puts the walker at its height.
        if (const double y = walk.o.opt("y").toNumber(); !isNaN(y) && walk.o.opt("y").str() != "")
            actor->setY(y * Util::powerScale);
        if (const Function moveFin = move.opt("moveFin").asFunction()) {
            guard("moveFinErr:", [&] { moveFin(actor, move.opt("cs")); });
            isMoveCallbackRun = true;
        }
    }
    moveingCatch.clear();
    return isMoveCallbackRun;
}

void StoryManager::skipDelays(bool isMoveCallbackRun) {
    const DelayCatch waits = std::exchange(delayCatch, {});
    for (const ActorWait& wait : waits.actors) {
        const auto actor = wait.zg;
        if (actor->shapObj.isPresent()) actor->shapeshiftFun();
        actor->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&StoryManager::frameCompleteHandle));
        actor->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&StoryManager::checkDefaultWaitHandle));
        if (!isMoveCallbackRun) isSkipNext = true;
    }
    // A skipped numeric delay runs its row's content at once.
    for (const RowTimer& timer : waits.rows) execData(timer.o, 1);
}

bool StoryManager::removeCameraFinListeners() {
    const auto world = ZWorld::instance;
    const auto camera = world ? world->cl : nullptr;
    if (!camera) return false;
    const bool isWaited =
        camera->hasEventListener(CameraLogic::EVENT_CAMERA_FIN, bind(&StoryManager::cameraMoveFin));
    camera->removeEventListener(CameraLogic::EVENT_CAMERA_FIN, bind(&StoryManager::cameraMoveFin));
    camera->removeEventListener(CameraLogic::EVENT_CAMERA_FIN, bind(&StoryManager::cameraMoveFin2));
    return isWaited;
}

// Progress and the end.

void StoryManager::save() {
    if (!isSave || missionObj.isAbsent()) return;
    const Value stage = ShowCurrScriptLogic::getInstance()->currGameStageInfo;
    if (!stage.isRecord()) return;

    Value progress = stage.opt("missionObj");
    if (!progress.isRecord()) {
        progress = Value::record();
        stage.set("missionObj", progress);
    }
    // The row being run, so that a resume runs it again.
    progress.set(missionKey(), index - 1);
}

void StoryManager::cb() {
    const auto switcher = ShowCurrScriptLogic::getInstance();
    if (missionObj.isPresent()) {
        if (const Value progress = switcher->currGameStageInfo.opt("missionObj"); progress.isRecord())
            progress.remove(missionKey());
    }
    ZGamePlugin::removeStoryID(storyID);
    if (isFinSaveStage) switcher->saveCurrGameStageInfo();

    const Function callback = std::exchange(callBack_, nullptr);
    const Value argas = std::exchange(callBackArgas_, {});
    dispose();
    if (callback) callback.apply(fromValue<std::vector<Value>>(argas));
}

void StoryManager::dispose() {
    if (isDisposed()) return;

    cancelNextDelay();
    Object::dispose();
    isHold_ = false;
    if (ZSetTimeout::instance) {
        ZSetTimeout::clearTimeout(std::exchange(labelTimeoutID_, 0));
        ZSetTimeout::clearTimeout(std::exchange(completeTimeoutID_, 0));
    }
    GameUtil::removeUIStateModifyListener(bind(&StoryManager::storyUnHoldListener));
    GameUtil::removeTurnStageListener(bind(&StoryManager::turnStageCheckHandle));
    // An option list still waiting for the dialogue box's text is not opened for a story that has gone.
    if (const auto box = LargeTalk::instance)
        box->removeEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, bind(&StoryManager::showSelect));
    clearPop();
    disposeTouchMask();
    if (delayCamera) {
        if (const auto world = ZWorld::instance)
            world->removeAutoCameraListener(*delayCamera, bind(&StoryManager::autoCameraRet));
        delayCamera.reset();
    }
    if (const auto host = StoryLogic::instance) host->removeHold(Value(this));
    if (!isNoOutStart && ZWorld::instance) {
        Timer::setTimeout(bind(&StoryManager::outStart), kOutStartMs);
    } else {
        Timer::setTimeout(bind(&StoryManager::removeMaskQ), kMaskRemovalMs);
    }

    // A story disposed after taking its last row still reports its end; a story whose scene changes on its
    // last row finishes its mission this way.
    const Function callback = std::exchange(callBack_, nullptr);
    const Value argas = std::exchange(callBackArgas_, {});
    const Value rows = std::exchange(dataObj, {});
    if (rows.isPresent() && !isChecking && index >= rows.size() && callback)
        callback.apply(fromValue<std::vector<Value>>(argas));
}

void StoryManager::outStart() {
    removeMaskQ();
    const auto switcher = ShowCurrScriptLogic::instance;
    if (!delayTurnStage || !switcher) return;
    const bool isHeld = switcher->outingWarID || switcher->outingSceneID;
    if (!isHeld || (delayTurnStage->val && switcher->outingWarID != delayTurnStage->val)) return;

    GameUtil::removeTurnStageListener(bind(&StoryManager::turnStageCheckHandle));
    // The switch is made again with both its ids, so that one by scene id alone is not lost.
    const MaybeText sceneID = std::exchange(switcher->outingSceneID, std::nullopt);
    const MaybeText warID = std::exchange(switcher->outingWarID, std::nullopt);
    switcher->parse(sceneID, warID);
}

void StoryManager::turnStageHandle() {
    if (const auto switcher = ShowCurrScriptLogic::instance)
        switcher->removeEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                      bind(&StoryManager::turnStageHandle));
    for (const ActorWait& wait : std::exchange(delayCatch.actors, {})) {
        wait.zg->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&StoryManager::frameCompleteHandle));
        wait.zg->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&StoryManager::checkDefaultWaitHandle));
    }
    for (const RowTimer& timer : std::exchange(delayCatch.rows, {})) ZSetTimeout::clearTimeout(timer.timer);
    const auto world = ZWorld::instance;
    if (!world) return;
    removeCameraFinListeners();
    if (!checkCameraV.empty()) {
        world->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&StoryManager::cameraMoveHandle));
        checkCameraV.clear();
    }
}

}  // namespace quorin
