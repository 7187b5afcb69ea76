/*
 * Takes a stage entry from the built scene to the running stage as a chain of callbacks.
 * initMissionFin fills the load queue from followers, resident libraries, stage and mission,
 * initLoadPluginRet starts it, and loadProgress waits for its end before the preload steps run.
 * preloadFin then initialises stage and mission and puts saved actors back, and after a delay
 * effectFin announces the start and enters the stage. The links share the asset manager's queue
 * and the stage record, and each relies on the one before it having finished.
 */
#include <set>

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/boot/MainLogic.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/rules/StageHooks.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "movie/video/ZPlaneVideo.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

using C = ShowCurrScriptLogic;

/// The pause between the build and the end of the entry, on the game clock.
constexpr double kEntryDelayMs = 500;
constexpr std::string_view kZmc = ".zmc";

void showLabel(std::string_view text) {
    if (ZLoading::instance && ZLoading::instance->isShowing) ZLoading::instance->showLabel(text);
}

// A dot anywhere counts as an extension: "wolf" becomes "wolf.zmc", while "wolf.png" stays as it
// is.
std::string withZmc(std::string model) {
    if (!text::contains(model, ".")) model += kZmc;
    return model;
}

/// A name with none of the extensions that the asset manager tells apart is a clip library.
std::string withKnownExtension(std::string model) {
    // Stricter than withZmc, since a dot alone is not enough here: "boss.2" becomes "boss.2.zmc",
    // unless isModule accepts the name.
    for (const std::string_view known : {".zmc", ".jobj", ".png", ".jpg"}) {
        if (text::contains(model, known)) return model;
    }
    return AssetNames::isModule(model) ? model : model + std::string(kZmc);
}

/// A failure here goes to the trace output only, and the chain goes on.
template <class Work>
void traceFailure(std::string_view label, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        trace(fmt::format("{}{}", label, error.what()));
    }
}

// Just adds to the queue. Loading begins when initLoadPluginRet calls loadQueue, so whatever the
// stage needs must be queued before that.
void queue(const std::string& fileName, std::string_view dir, const Value& par = nullptr) {
    ZAssetManager::getInstance()->addLoad(fileName, dir, nullptr, nullptr, par);
}

/// The models of the followers shown with the player, which towns and fights carry along.
void queueShownFollowers(std::string_view uiType) {
    for (const Value& follower : lastFirst(RoleInfo::getInstance()->getShowFollowerArr())) {
        const Value czModel = follower.opt("czModel");
        // Outside fights czModel takes precedence if the follower has one; in a fight model is
        // used regardless. A follower with neither queues nothing.
        const Value model =
            !StageKinds::isFight(uiType) && czModel.isPresent() ? czModel : follower.opt("model");
        if (model.isPresent()) queue(withZmc(model.str()), "person");
    }
}

void queueStageFollowers(const Value& farr, std::string_view uiType) {
    for (const Value& follower : lastFirst(farr)) {
        if (follower.opt("model").isAbsent()) continue;
        const std::string model = withZmc(follower["model"].str());
        // The record keeps the full name.
        follower.set("model", model);
        // The world map needs just the head picture. For "wolf" it queues "头像_wolf.zmc" from head,
        // and other stages queue "wolf.zmc" from person. The prefix is not written to the record,
        // so the next stage can build either name from it again.
        uiType == StageKinds::kWorldMap ? queue("头像_" + model, "head") : queue(model, "person");
    }
}

/// The libraries that every stage of a UI type keeps in memory; those of other types are let go.
void queueResidentLibraries(std::string_view uiType) {
    const auto connect = GameConnect::getInstance();
    const auto assets = ZAssetManager::getInstance();
    // Keys join file name and directory, so a library that the new type shares with another type
    // is recognised below and not let go.
    std::set<std::string> wanted;
    if (const auto own = GameUtil::initLoadCatch.find(std::string(uiType));
        own != GameUtil::initLoadCatch.end()) {
        for (const GameUtil::ExtraLibrary& entry : own->second) {
            wanted.insert(entry.fileName + "_" + entry.fileDir.value_or(""));
            connect->addHoldLibArr(entry.fileName);
            queue(entry.fileName, entry.fileDir.value_or(""));
        }
    }
    // Entries are copied out first and released afterwards, so that removeInitLoad never runs
    // while initLoadCatch is being walked.
    std::vector<std::pair<std::string, GameUtil::ExtraLibrary>> released;
    for (const auto& [type, entries] : GameUtil::initLoadCatch) {
        if (type == uiType) continue;
        for (const GameUtil::ExtraLibrary& entry : entries) {
            if (wanted.contains(entry.fileName + "_" + entry.fileDir.value_or(""))) continue;
            released.emplace_back(type, entry);
        }
    }
    for (const auto& [type, entry] : released) {
        connect->removeHoldLibArr(entry.fileName);
        assets->disposeLib(entry.fileName);
        if (entry.autoRemove) GameUtil::removeInitLoad(type, entry.fileName, entry.fileDir);
    }
}

}  // namespace

void ShowCurrScriptLogic::initStageFin(const Value& parseObj) {
    showLabel("初始化场景完毕");
    ShowMissionLogic::getInstance()->initLoad(parseObj, bind(&C::initMissionFin), parseObj);
}

void ShowCurrScriptLogic::initMissionFin(const Value& parseObj) {
    showLabel("初始化任务完毕");
    // Holds the number of the part now running, for the error text: 2 means that queueing the
    // resident libraries failed, 5 the plugin start. A failure before 5 ends the chain here, as
    // the call that leads on to initLoadPluginRet is not reached.
    int step = 0;
    try {
        const auto stage = ShowStageLogic::getInstance();
        const std::string& uiType = stage->uiType;
        // The world map and houses leave out the followers shown with the player, but the stage's
        // own followers in farr are queued for every type.
        if (uiType != StageKinds::kWorldMap && !StageKinds::isHouse(uiType)) queueShownFollowers(uiType);
        step = 1;
        queueStageFollowers(currGameStageInfo.opt("farr"), uiType);
        step = 2;
        queueResidentLibraries(uiType);
        step = 3;
        addLoadModelArr(stage->initModelArr);
        step = 4;
        addLoadModelArr(ShowMissionLogic::getInstance()->initModelArr);
        step = 5;
        GameUtil::initLoadPluginStart(bind(&C::initLoadPluginRet), parseObj);
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("初始化过程中异常ID:{}:{}", step, error.what()));
    }
}

void ShowCurrScriptLogic::addLoadModelArr(const Value& list) {
    for (const Value& entry : list.items()) {
        queue(withKnownExtension(entry["model"].str()), entry.opt("dir").str(), entry.opt("par"));
    }
}

void ShowCurrScriptLogic::initLoadPluginRet() {
    Log::debug("资源开始加载！");
    showLabel("资源开始加载");
    // Read again in loadProgress to log how long loading took.
    loading_.startTime = Clock::now();
    const auto assets = ZAssetManager::getInstance();
    Preload::getInstance()->clearPreload(assets->addLoadCheckCatch);
    assets->loadQueue(bind(&C::loadProgress));
}

void ShowCurrScriptLogic::loadProgress(double p) {
    if (ZLoading::instance) ZLoading::instance->progress(p);
    // Below 1 the call just moves the progress bar, as with 0.4; from 1 on the chain continues
    // with the preload steps.
    if (p < 1) return;

    Log::debug(fmt::format("资源加载完成！耗时:{}", Clock::now() - loading_.startTime));
    const Value stage = stageObj();
    // The preload steps are registered by scene and war id, in the spelling of the designer tables.
    const Value ids = Value::record({{"sceneid", stage.opt("sceneID")}, {"warid", stage.opt("warID")}});
    GameUtil::preload(ids, bind(&C::preloadFin));
}

void ShowCurrScriptLogic::preloadFin() {
    Log::debug("资源加载完成2！");
    // The list is emptied as it is taken, so each name is handed on once and does not carry over
    // to the entry after this one.
    for (const std::string& name : std::exchange(nextPreload, {})) Preload::getInstance()->addPreload(name);

    isEffectFin = false;
    // A failed init is traced and the entry goes on, since the timer below is what takes the
    // loading screen away. The saved status is restored after both inits, so that its positions
    // and deaths are applied on top of what they set up.
    traceFailure("ShowStageLogic.init:", [] { ShowStageLogic::getInstance()->init(); });
    traceFailure("ShowMissionLogic.init:", [] { ShowMissionLogic::getInstance()->init(); });
    GameUtil::callInitFuns();
    restoreStageStatus();
    // The captured Ref keeps this object alive until the timers have run.
    ZSetTimeout::setTimeout(
        [this, self = Ref<C>(this)] {
            // The stage starts once the loading screen has faded away, not while it still covers the view: a
            // fight begun under it ran its clock and let its foes strike before the player could see them.
            const bool isVeiled = ZLoading::instance && ZLoading::instance->isShowing;
            ZLoading::hiddenDispose();
            if (!isVeiled) return effectFin();
            // The fade length is in seconds and the timer counts milliseconds. Whether the screen
            // was showing had to be read before hiddenDispose, which takes it down.
            ZSetTimeout::setTimeout([this, self] { effectFin(); }, ZLoading::kFadeSeconds * 1000);
        },
        kEntryDelayMs);
}

void ShowCurrScriptLogic::restoreStageStatus() {
    const Value status = currGameStageInfo.opt("stageStatus");
    const auto world = ZWorld::instance;
    // A first visit without a saved status, or a stage without a world, is left as the inits made
    // it.
    if (!status.isRecord() || !world) return;

    // Saved positions are independent of the scale: a saved x of 200 with a powerScale of 1.5 is
    // placed at 300. The camera point is scaled likewise, but its cs value is passed on unchanged.
    const double scale = Util::powerScale;
    for (const Value& saved : lastFirst(status.opt("parr"))) {
        // An actor that the stage already made is reused by name and just moved, which avoids a
        // double. A missing one is built from its library, gets its fight data before it joins the
        // world, and then takes the saved name.
        auto actor = world->getChildByGameSpriteName(saved.opt("name").str()).as<ZGameSprite>();
        if (!actor) {
            actor = Util::newPerson(saved["libName"], saved.opt("mcName").str());
            actor->setFightData(saved.opt("fightData"));
            const int line = saved.opt("line").intOr(1);
            const auto fighter = actor.as<BasicPerson>();
            fighter ? world->addPerson(fighter, line) : world->addGameSprite(actor, line);
            actor->name = saved.opt("name").str();
        }
        actor->setGroup(saved.opt("group").str());
        actor->setX(saved.opt("x").toNumber() * scale);
        actor->setLine(saved.opt("line").intOr(1));
        // A dir of 1 faces right, and other values face left.
        saved.opt("dir").toInt() == 1 ? actor->turnRight(true) : actor->turnLeft(true);
        if (saved.opt("follow").truthy()) actor->follow();
        if (saved.opt("isDie").truthy()) {
            // These flags are set before die() so that it runs with them in place. Afterwards the
            // actor is put on the saved label, so a body lies as it did when the status was saved.
            actor->isNoHiddenDie = true;
            actor->forcePlayDieLabel = true;
            actor->defaultDieLabel = saved.opt("currLabel").str();
            actor->die();
            actor->isHoleMovie = false;
            actor->gotoStopLabel(saved.opt("currLabel").str());
        }
    }
    world->cameraMoveToP(status.opt("cx").toNumber() * scale, status.opt("cy").toNumber() * scale,
                         status.opt("cs").toNumber(), 1, 0);
}

void ShowCurrScriptLogic::effectFin() {
    // Already true while a video still plays, so the flag does not mean that the stage has
    // started.
    isEffectFin = true;
    const auto video = ZPlaneVideo::instance;
    // While a video plays the method books itself as its end listener and runs again from the top.
    // On that second pass the listener is taken off, or a later video's end would start the stage
    // again.
    if (video && video->isPlaying()) return video->addFinListener(bind(&C::effectFin));
    if (video) video->removeFinListener(bind(&C::effectFin));

    Log::debug("--------------------------Loading结束----------------------------------");
    // A copy, so the type sent with the event cannot change while listeners run. The guard around
    // the dispatch lets the start go on if a listener fails.
    const std::string uiType = ShowStageLogic::getInstance()->uiType;
    guard("EVENT_START err:", [&] { dispatchEventWith(EVENT_START, false, uiType); });
    if (ZWorld::instance) ZWorld::instance->noAutoCameraScaleMove = false;
    if (MainLogic::instance) guardQuietly([] { MainLogic::instance->sendEvent("GameStart"); });
    ShowMissionLogic::getInstance()->start();
    enterStage();
}

}  // namespace quorin
