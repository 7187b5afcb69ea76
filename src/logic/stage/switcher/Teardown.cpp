/*
 * Takes a stage apart when it is left, and freezes or resumes the people in a running one.
 * disposeAll wraps releaseScene, which disposes the screens, world, sounds and timeouts in a fixed
 * order and, on a switch, ends with the hero. A new stage begins at enterStage: while something
 * holds the game, holdAll keeps it frozen and storyUnHoldListener waits to start it. The same
 * listeners, hold flags and timeout id are shared by all these steps. Texture restoring pauses the
 * game separately, behind a black cover.
 */
#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/HitEffectLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/ui/RoundSkillIco.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZHouse.h"
#include "game/world/ZWorld.h"
#include "logic/guide/ShoufuLogic.h"
#include "logic/mission/MissionLogic.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/Skills.h"
#include "logic/rules/StageHooks.h"
#include "logic/rules/UIState.h"
#include "logic/service/MagicRenascence.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/clip/ZClip.h"
#include "movie/display/ZImage.h"
#include "movie/script/ExecZScript.h"
#include "movie/sound/PlaySound.h"
#include "movie/video/ZPlaneVideo.h"
#include "platform/display/Quad.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/TextureRestoryDisplay.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Display.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/TextureRestores.h"
#include "tooles/util/WorkerBridge.h"
#include "ui/ButtonLogic.h"
#include "ui/ShowGoLogic.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

using C = ShowCurrScriptLogic;

/// A fight loads the effects of the hero's skills this long after it runs again, on the game clock.
constexpr double kSkillEffectDelayMs = 500;
constexpr uint32_t kBlack = 0x000000;

template <class T>
void disposeIfAny(const Ref<T>& instance) {
    if (instance) instance->dispose();
}

// Gives a copy, so that a person may leave the world's list while the result is being walked.
template <class T>
std::vector<T> reversed(const std::vector<T>& items) {
    return {items.rbegin(), items.rend()};
}

bool isFightStage() {
    return ShowStageLogic::instance && StageKinds::isFight(ShowStageLogic::instance->uiType);
}

bool isStageFollower(const Value& farr, std::string_view name) {
    for (const Value& follower : farr.items()) {
        if (follower.opt("name") == name) return true;
    }
    return false;
}

}  // namespace

// disposeAll runs before the event listeners go, because releaseScene still sends EVENT_TURN_STAGE
// to turnStageHandle. Passing true skips releaseHero, which would otherwise show the loading
// screen again. The pending timer is cleared so that continueParse does not run for a disposed
// object.
void ShowCurrScriptLogic::dispose() {
    GameUtil::skillCatch = nullptr;
    Util::removeTextureRestoryListener(bind(&C::textureRestory));
    if (holding_.restoryQ) Util::disposeDisplay(std::exchange(holding_.restoryQ, nullptr));
    disposeAll(true);
    removeAllEventListeners();
    Util::releaseInstance(instance, this);
    Timer::clear(std::exchange(switching_.delayContinue, 0));
    EventDispatcher::dispose();
}

// An exception ends this release at the failing step and is shown on the stage, but it does not
// reach parse, so the switch itself goes on.
void ShowCurrScriptLogic::disposeAll(bool isDispose) {
    try {
        releaseScene(isDispose);
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("销毁所有资源出错:{}", error.what()));
    }
}

void ShowCurrScriptLogic::releaseScene(bool isDispose) {
    const auto assets = ZAssetManager::getInstance();
    // Stays false until unHoldAll sets it again for the next stage.
    if (ZSetTimeout::instance) ZSetTimeout::instance->addTime = false;
    assets->addLoadCheckCatch.clear();
    // Taken before anything is disposed, because releaseHero needs it near the end.
    const Ref<ZGameSprite> hero = user();
    assets->disposeAllCatch();
    disposeIfAny(ZBossUI::instance);
    isEffectFin = false;
    Skip::forceEndTime = kNaN;
    Skip::forceStory = false;
    PlaySound::init();
    disposeIfAny(ZFightUI::instance);
    RoundSkillIco::dispose();
    disposeIfAny(MagicRenascence::instance);
    ZGameSprite::isStopAttackNum = false;
    Util::disposeAllSoundCatch();
    if (const auto video = ZPlaneVideo::instance) {
        // A video that ends after the switch must not call back into the stage being left.
        video->removeFinListener(bind(&C::effectFin));
        if (ShowStageLogic::instance)
            video->removeFinListener(Function(ShowStageLogic::instance.get(), &ShowStageLogic::initMusic));
    }
    GameUtil::currUIType.reset();
    // These and the StoryLogic listener below have to go before clearHold further down, so that a
    // change of hold cannot make unHoldAll resume a stage that is being taken apart.
    GameUtil::removeHoldStateChangeListener(bind(&C::holdChangeHandle));
    GameUtil::removeHoldStateChangeListener(bind(&C::storyUnHoldListener));
    // A failure in the plugin is caught here, so that the rest of the release still runs.
    if (const Function disposeUI = Util::plugin("disposeUI")) guard("disposeUI:", [&] { disposeUI(); });
    disposeIfAny(TouchMask::instance);
    disposeIfAny(ZWorld::instance);
    if (const auto story = StoryLogic::instance) {
        story->removeEventListener(StoryLogic::EVENT_HOLD_MODIFY, bind(&C::holdChangeHandle));
        story->disposeAll();
    }
    disposeIfAny(ZHouse::instance);
    if (ShowMissionLogic::instance) ShowMissionLogic::instance->disposeInit();
    disposeIfAny(ShowGoLogic::instance);
    Skip::setIsShow(true);
    ButtonLogic::IS_BEGIN_STOP = true;
    ShoufuLogic::init();
    if (Util::isPauseing()) Util::setIsPauseing(false);
    guard("ParseMosterLogic:", [] {
        if (const auto fight = ParseMosterLogic::instance) {
            fight->initCatch = nullptr;
            fight->zw = nullptr;
            fight->removeAllEventListeners();
        }
    });
    disposeIfAny(ShowTalkLogic::instance);
    if (const auto stage = ShowStageLogic::instance) {
        stage->initShowNPC = nullptr;
        stage->zw = nullptr;
    }
    if (MissionLogic::instance) MissionLogic::instance->saveAchievement(false);
    ExecZScript::disposeAll();
    if (ShowStageLogic::instance) Util::turnStage();
    dispatchEventWith(EVENT_TURN_STAGE);
    GameUtil::aliasNameCatch.clear();
    Util::workerClear();
    if (StoryLogic::instance) StoryLogic::instance->clearHold();
    GameUtil::cancelPreload();
    PinYinUtil::pyCatch.reset();
    AnimationClock::purge();
    if (ZSetTimeout::instance) {
        // Timeouts set by the old stage must not fire in the next one, so they are dropped before
        // the timeouts are started again.
        ZSetTimeout::clearAll();
        ZSetTimeout::startTimeout();
    }
    // While the loading overlay is up, the clips and pictures on it are still wanted.
    if (!ZLoading::instance) {
        ZClip::disposeAll();
        ZImage::disposeAll();
    }
    HitEffectLogic::disposeAll();
    if (!isDispose) releaseHero(hero);
    // Comes after releaseHero, which has just put the hero's library on the hold list passed here.
    if (Preload::turnStageDisposeAll) {
        assets->disposeAll(GameConnect::getInstance()->holdLibArr);
        Preload::getInstance()->clearPreload();
    }
    assets->stopLoad();
    if (ShowTalkLogic::instance) ShowTalkLogic::instance->talkFin(true);
}

// Used on a switch but not on dispose. The library is read from the hero before the hero is
// disposed, and then the stage and RoleInfo drop their references, so that neither keeps a
// disposed hero.
void ShowCurrScriptLogic::releaseHero(const Ref<ZGameSprite>& hero) {
    if (const auto stage = ShowStageLogic::instance) stage->turnStageHandle();
    if (hero) {
        // The next stage finds the hero's library loaded.
        GameConnect::getInstance()->addHoldLibArr(hero->libObj());
        hero->dispose();
    }
    if (ShowStageLogic::instance) ShowStageLogic::instance->user = nullptr;
    if (RoleInfo::instance) RoleInfo::instance->setUser(nullptr);
    ShowTalkLogic::getInstance()->setCancelCheckTalk(true);
    ZLoading::getInstance()->show();
    if (RoleInfo::instance) RoleInfo::instance->showFollowerArr = nullptr;
}

// Answers the EVENT_TURN_STAGE that releaseScene sends, and does nothing unless isFlush is set.
void ShowCurrScriptLogic::turnStageHandle(const Event&) {
    if (!isFlush) return;
    if (ShowStageLogic::instance) ShowStageLogic::instance->turnStageHandle();
    GameUtil::removeHoldStateChangeListener(bind(&C::storyUnHoldListener));
}

// Both branches reach ShowStageLogic::start through storyUnHoldListener: at once if nothing holds
// the game, or else when a later hold change finds it free.
void ShowCurrScriptLogic::enterStage() {
    GameUtil::addHoldStateChangeListener(bind(&C::holdChangeHandle));
    if (GameUtil::checkIsHold()) {
        holdAll();
        GameUtil::addHoldStateChangeListener(bind(&C::storyUnHoldListener));
        return;
    }
    unHoldAll();
    storyUnHoldListener();
}

// For the people with a soulId, resumeWorld sets back the three flags changed here. The list is
// copied first because the setters might change it. A pending load of skill effects is cancelled,
// and resumeWorld sets a new one in a fight.
void ShowCurrScriptLogic::holdAll() {
    if (const auto world = ZWorld::instance) {
        for (const Ref<BasicPerson>& person : std::vector(world->persons)) {
            if (person->soulId.empty()) continue;
            person->setIsNoUnderAttack(true);
            person->setIsCheckBorder(false);
            person->isCheckWorldBorder = false;
        }
        world->isStopAutoCheckAreaTime = true;
    }
    if (ZSetTimeout::instance) ZSetTimeout::instance->addTime = false;
    ZGameSprite::isAutoBackTimeScale = false;
    ZGameSprite::checkAreaMinTime = 0;
    if (ShowStageLogic::instance) ShowStageLogic::instance->isATalk = false;
    if (ChuanSongMenLogic::instance) ChuanSongMenLogic::instance->stop();
    ZSetTimeout::clearTimeout(std::exchange(holding_.delayLoadSkillEffect, 0));
}

// Also works without a world. If resumeWorld throws, addTime is left as it was.
void ShowCurrScriptLogic::unHoldAll() {
    try {
        if (const auto world = ZWorld::instance) resumeWorld(*world);
    } catch (const std::exception& error) {
        trace(fmt::format("unHoldAllErr:{}", error.what()));
        return;
    }
    if (ZSetTimeout::instance) ZSetTimeout::instance->addTime = true;
}

// Sorts people into three cases. Those with a soulId become attackable and get their border checks
// back. In a fight, the others start with fightStartJumpLine, or lose the border checks and are
// skipped if they have no fight data. Outside a fight, the others keep their flags up to the tests
// that follow.
void ShowCurrScriptLogic::resumeWorld(ZWorld& world) {
    world.isStopAutoCheckAreaTime = false;
    world.setAutoCheckAreaTime();
    world.setSrcCamerScale(world.defaultCameraScale());
    ZGameSprite::isAutoBackTimeScale = true;

    const bool isFight = isFightStage();
    const Value farr = currGameStageInfo.opt("farr");
    for (const Ref<BasicPerson>& person : reversed(world.persons)) {
        if (!person->soulId.empty()) {
            person->setIsNoUnderAttack(false);
            person->setIsCheckBorder(true);
            person->isCheckWorldBorder = true;
        } else if (isFight) {
            if (person->fightData().isAbsent()) {
                person->isCheckWorldBorder = false;
                person->setIsCheckBorder(false);
                continue;
            }
            person->fightStartJumpLine();
        }
        // Only someone strictly inside the borders gets the check here. With borders 0 and 2000, a
        // person at 350 is checked, while one at -80 keeps the earlier setting and can still walk
        // in.
        if (person->x() > world.leftBorder && person->x() < world.rightBorder)
            person->isCheckWorldBorder = true;
        if (!isStageFollower(farr, person->name)) continue;

        const auto ai = person->getAi();
        ai->isAutoStart = true;
        // Outside a fight a follower's AI runs without looking for targets.
        if (!isFight) {
            ai->setIsFindTarget(false);
            person->setIsCheckBorder(false);
        }
        ai->start();
    }
    // Repeated calls leave one pending load, counted from the last of them.
    ZSetTimeout::clearTimeout(std::exchange(holding_.delayLoadSkillEffect, 0));
    if (isFight)
        holding_.delayLoadSkillEffect =
            ZSetTimeout::setTimeout(bind(&C::loadSkillEffect), kSkillEffectDelayMs);
}

// The hero may have gone or been disposed during the delay, so that is checked first. leaveStage
// turns isAutoSkillEffectLoad off again.
void ShowCurrScriptLogic::loadSkillEffect() {
    holding_.delayLoadSkillEffect = 0;
    const Ref<ZGameSprite> hero = user();
    if (!hero || hero->isDispose()) return;
    RoleInfo::getInstance()->isAutoSkillEffectLoad = true;
    RoleInfo::getInstance()->checkSkillEffectLoad();
}

void ShowCurrScriptLogic::holdChangeHandle() {
    GameUtil::checkIsHold() ? holdAll() : unHoldAll();
}

// Several things may hold the game, so a change that leaves one of them keeps this listener
// waiting. Once free, it removes itself first, so that later hold changes do not start the stage
// again.
void ShowCurrScriptLogic::storyUnHoldListener() {
    if (GameUtil::checkIsHold()) return;
    guard("storyUnHoldListenerErr:", [&] {
        GameUtil::removeHoldStateChangeListener(bind(&C::storyUnHoldListener));
        unHoldAll();
        ShowStageLogic::getInstance()->start();
    });
}

// Only the first texture added and the last one finished switch the pause. For two textures the
// calls are (true, 1), which pauses, (true, 2) and (false, 1), which only update the label, and
// (false, 0), which resumes.
void ShowCurrScriptLogic::textureRestory(bool isAdd, const Value&, int remaining) {
    if (isAdd && remaining == 1) {
        Util::isRestorying = true;
        Util::pauseAll(true, kRestoryOwner);
        TextureRestoryDisplay::getInstance()->show();
        if (!holding_.restoryQ) holding_.restoryQ = make<Quad>(Util::stageW, Util::stageH, kBlack);
        Util::root()->addChild(holding_.restoryQ);
        if (const auto world = ZWorld::instance) {
            // Guarded one by one, so that a failure in one person does not keep the others from
            // being handled.
            for (const Ref<BasicPerson>& person : reversed(world->persons))
                guardQuietly([&] { person->disposeTBL(); });
        }
    } else if (!isAdd && remaining == 0) {
        Util::isRestorying = false;
        TextureRestoryDisplay::getInstance()->close();
        if (holding_.restoryQ) Util::disposeDisplay(std::exchange(holding_.restoryQ, nullptr));
        Util::pauseAll(false, kRestoryOwner);
    }
    if (remaining != 0)
        TextureRestoryDisplay::getInstance()->showLabel(
            fmt::format("正在恢复纹理显示，请稍后...(剩余:{})", remaining));
}

}  // namespace quorin
