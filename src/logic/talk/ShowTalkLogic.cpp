/*
 * Takes a talk with an NPC from the walk up to it through to putting the world back as it was.
 * startTalk stops the player's control and the NPC's AI, sets the camera and walks the player up,
 * then passes the NPC to initTalkD. Jumps to a talk id or a story leave their finish in
 * gotoFinRet_, and talkFin takes it out and calls it. Entries, stories and stage turns come
 * together in talkFin, whose second half, restoreAfterTalk, waits while the story host reports a
 * hold. isTalking guards the start, and a stage turn or dispose ends things without calling the
 * finish.
 */
#include "logic/talk/ShowTalkLogic.h"

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/talk/LargeTalk.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/ui/IcoZClip.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/StartShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "platform/display/DisplayObject.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/TipDisplay.h"
#include "ui/ZHomeTalk.h"

// Starting, jumping and ending talks with NPCs.

namespace quorin {
namespace {

using C = ShowTalkLogic;

const auto kClass = defineClass<C, EventDispatcher>("logic.ShowTalkLogic")
                        .constant("EVENT_TALK_START", C::EVENT_TALK_START)
                        .constant("EVENT_TALK_END", C::EVENT_TALK_END)
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .field("isTalking", &C::isTalking)
                        .field("currTalkObj", &C::currTalkObj)
                        .method("startTalk", &C::startTalk, {{}, {}})
                        .method("gotoTalkID", &C::gotoTalkID, {{}, {}, {}})
                        .method("gotoStoryID", &C::gotoStoryID, {{}, {}, {}, true})
                        .method("showTalkArr", &C::showTalkArr)
                        .method("talkFin", &C::talkFin, {false})
                        .method("checkShowTalkIco", &C::checkShowTalkIco, {{}, true})
                        .property("cancelCheckTalk", &C::cancelCheckTalk, &C::setCancelCheckTalk);

/// The icon's range, in design pixels.
constexpr double kIcoRange = 1000;
/// The NPC's AI waits this long after a talk before it walks again (game clock).
constexpr double kAiRestartMs = 1000;

void callFinish(const Function& fin, const Value& argas) {
    if (fin) guardQuietly([&] { fin.apply(fromValue<std::vector<Value>>(argas)); });
}

}  // namespace

Ref<ShowTalkLogic> ShowTalkLogic::instance;

Ref<ShowTalkLogic> ShowTalkLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowTalkLogic::construct() {
    // In screen pixels: with a powerScale of 1.5 the icon reaches 1500.
    maxShowTalkIcoNum_ = kIcoRange * Util::powerScale;
    ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                         bind(&ShowTalkLogic::turnStageHandle));
}

void ShowTalkLogic::initLoad(const Value&, const Value& initShowNPC) {
    initShowNPC_ = initShowNPC;
}

void ShowTalkLogic::init() {}

void ShowTalkLogic::initNPCTalk(const Value&) {}

// ---- Starting ----

void ShowTalkLogic::startTalk(const Ref<DisplayObject>& d, const MaybeText& con) {
    if (isDispose_ || !d || isTalking) return;
    const auto actor = d.as<ZGameSprite>();
    if (actor && actor->isHoleMovie) return;

    // Set before the event goes out, so a listener that calls startTalk again returns at the test
    // above.
    isTalking = true;
    dispatchEventWith(EVENT_TALK_START);
    checkCon = con;
    srcTalkD = parentTalkDisplay = d;
    // An AI restart still pending for this display from an earlier talk is cancelled; left alone,
    // it would set the NPC walking up to a second into this one.
    std::erase_if(delayCatch_, [&](const AiRestart& r) {
        if (r.actor != d) return false;
        ZSetTimeout::clearTimeout(r.timer);
        return true;
    });

    const auto stage = ShowStageLogic::instance;
    const auto user = stage ? stage->user : nullptr;
    const auto world = ZWorld::instance;
    if (!user || !world) return initTalkD(srcTalkD);
    approach(user, world);
}

void ShowTalkLogic::approach(const Ref<ZGameSprite>& user, const Ref<ZWorld>& world) {
    const auto bp = user.as<BasicPerson>();
    if (bp) bp->contralStop();
    user->setDefaultContralRun(false);
    talkD = DisplayToWorldFloor::to(srcTalkD);
    world->addFollowCameraDisplay(talkD);
    const double distance = std::trunc(std::abs(talkD->x() - user->x()));

    // NaN stands for no distance of its own: the gap is then worked out from the two widths. Both
    // values come from the NPC's stage record, and a display that is not a ZGameSprite keeps these
    // defaults.
    double talkLen = kNaN;
    double talkScale = 1;
    if (const auto npc = talkD.as<ZGameSprite>()) {
        if (const auto ai = npc->getAi()) {
            ai->isAutoStart = false;
            ai->isCheckMove = false;
            ai->stop();
        }
        const Value record = ShowStageLogic::instance->getNPCObject(npc->name);
        if (record.opt("talkLen").isPresent()) talkLen = record["talkLen"].toNumber() * Util::powerScale;
        if (record.opt("talkScale").isPresent()) talkScale = record["talkScale"].toNumber();
    }
    // Read before the next line changes it, since restoreAfterTalk returns to this value; the
    // other way round the talk's own scale would stay.
    srcCameraScale_ = world->cameraScaleNum();
    world->cameraScale(talkScale);

    const bool isUserRight = user->x() > talkD->x();
    const bool isNear = !std::isnan(talkLen) && distance < talkLen;
    // Twice the player's standing width, positive also when scaleX is negative. With a width of 80
    // and a scale of -1 the limit is 160: at a distance of 150 the two just turn to each other, at
    // 400 the player walks.
    const double walkLimit = 2 * std::abs(user->waitWidth() * user->scaleX());
    const auto ai = user->getAi();
    if (isNear || distance <= walkLimit || !ai) return faceEachOther(isUserRight);

    const auto npc = talkD.as<ZGameSprite>();
    double npcWidth = npc ? std::abs(npc->waitWidth() * npc->scaleX()) : talkD->width();
    // An actor that has not measured its standing pose yet is as wide as it is drawn.
    if (npcWidth == 0 || std::isnan(npcWidth)) npcWidth = talkD->width();
    const double userHalf =
        std::isnan(user->halfX) ? std::abs(user->waitWidth() * user->scaleX()) / 2 : user->halfX;
    const double halfGap = std::trunc(npcWidth / 2) + userHalf;
    const double gap = std::isnan(talkLen) ? halfGap : talkLen;
    // With the NPC at x 1000 and 101 wide, and a halfX of 40, the gap is 50 + 40 = 90, so the
    // player stops at 1090 on the right or 910 on the left. A talkLen of 200 would make that 1200
    // or 800.
    const double toX = isUserRight ? talkD->x() + gap : talkD->x() - gap;
    ai->moveToXY(toX, user->y(),
                 [self = Ref<ShowTalkLogic>(this), isUserRight] { self->arrive(isUserRight); });
}

void ShowTalkLogic::arrive(bool isUserRight) {
    // The walk takes time, and the talk may have ended or the stage turned meanwhile;
    // turnStageHandle clears srcTalkD.
    if (isDispose_ || !isTalking || !srcTalkD) return;
    faceEachOther(isUserRight);
}

void ShowTalkLogic::faceEachOther(bool isUserRight) {
    const auto stage = ShowStageLogic::instance;
    const auto user = stage ? stage->user : nullptr;
    const auto npc = talkD.as<ZGameSprite>();
    if (isUserRight) {
        if (user) user->turnLeft(true);
        if (npc) npc->turnRight(true);
    } else {
        if (user) user->turnRight(true);
        if (npc) npc->turnLeft(true);
    }
    initTalkD(srcTalkD);
}

// ---- Jumps ----

void ShowTalkLogic::beginIfIdle() {
    if (isTalking) return;
    isTalking = true;
    dispatchEventWith(EVENT_TALK_START);
}

// Three ways on: with no current NPC, talkIDToNpc.jobj is loaded first; with an NPC whose talkObj
// is not built yet, the id is stored and initTalkD runs; otherwise the entry is looked up and
// played at once.
void ShowTalkLogic::gotoTalkID(std::string_view id, const Function& talkFinRet, const Value& argas) {
    if (isDispose_) return;
    beginIfIdle();
    checkCon.reset();
    gotoTalkIDObj_ = Value();
    // Without a new finish the stored one stays, so a jump from inside a talk still ends with the
    // finish set earlier.
    if (talkFinRet) {
        gotoFinRet_ = talkFinRet;
        gotoArgas_ = argas;
    }

    if (currTalkObj.isPresent()) {
        const Value talkObj = currTalkObj.opt("talkObj");
        if (talkObj.isAbsent()) {
            gotoTalkIDObj_ = Value::record({{"id", id}});
            return initTalkD(srcTalkD, false);
        }
        const Value entry = findEntry(talkObj.opt("arr"), id);
        // An unknown id ends the talk, so the stored finish is still called.
        if (entry.isAbsent()) return talkFin();
        return playEntry(currTalkObj, entry.opt("arr"), sst_ != nullptr);
    }

    gotoTalkIDObj_ = Value::record({{"id", id}});
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad("talkIDToNpc.jobj", Util::vmDir + "/talk", bind(&ShowTalkLogic::loadTalkIDRet));
    assets->loadStart();
}

void ShowTalkLogic::gotoStoryID(std::string_view id, const Function& talkFinRet, const Value& argas,
                                bool isCheckCatch) {
    if (isDispose_) return;
    if (Util::isShowStats) Log::debug(fmt::format("gotoStoryID:{}", id), Log::TIP);
    const auto story = StoryLogic::getInstance();
    if (story->storyIsPlaying(id)) return;

    checkCon.reset();
    if (isCheckCatch && story->hasShownStoryID(id)) {
        // The host would refuse the story without a word; the talk must not wait for it.
        gotoFinRet_ = nullptr;
        // Cleared ahead of talkFin, so neither an earlier finish nor the one passed in is called.
        gotoArgas_ = Value();
        if (isTalking) talkFin();
        return;
    }
    if (talkFinRet) {
        gotoFinRet_ = talkFinRet;
        gotoArgas_ = argas;
    }
    TalkBubbleLogic::hiddenAll();
    if (const auto box = LargeTalk::instance) box->close();
    // isTalking is left as it is: storyFin goes through talkFin, which calls the stored finish
    // even when no talk runs.
    story->showStoryId(id, bind(&ShowTalkLogic::storyFin), {}, isCheckCatch);
}

void ShowTalkLogic::storyFin() {
    talkFin();
}

void ShowTalkLogic::showTalkArr(const Value& arr) {
    if (isDispose_) return;
    checkCon.reset();
    beginIfIdle();
    if (!sst_) sst_ = make<StartShowTalkLogic>();
    if (currTalkObj.isPresent()) {
        sst_->showTalkArr(currTalkObj.opt("d").as<DisplayObject>(), talkName(currTalkObj), arr,
                          bind(&ShowTalkLogic::entryFin));
    } else {
        sst_->showTalkArr(nullptr, std::nullopt, arr, bind(&ShowTalkLogic::entryFin));
    }
}

// ---- Ending ----

void ShowTalkLogic::entryFin() {
    talkFin();
}

void ShowTalkLogic::talkFin(bool isDispose) {
    if (instance != this) {
        Log::debug("talkFin of a replaced talk driver", Log::TIP);
        if (instance) instance->talkFin(isDispose);
        return;
    }
    // Taken out before the call, so that a finish that starts another jump can store its own, and
    // none is called twice.
    const Function fin = std::exchange(gotoFinRet_, nullptr);
    const Value argas = std::exchange(gotoArgas_, Value());
    if (!isDispose) callFinish(fin, argas);

    if (!isTalking) return;
    isTalking = false;
    const auto story = StoryLogic::instance;
    if (!isDispose && story && story->checkIsHold()) {
        // isTalking is already false during the wait, but the camera, the player's control and
        // EVENT_TALK_END are held back until the hold is gone. The flag keeps another talk that
        // ends during the same wait from adding the listener again.
        if (!isWaitingForHold_) {
            isWaitingForHold_ = true;
            story->addEventListener(StoryLogic::EVENT_HOLD_MODIFY, bind(&ShowTalkLogic::holdModifyHandle));
        }
        return;
    }
    restoreAfterTalk(isDispose);
}

void ShowTalkLogic::holdModifyHandle() {
    const auto story = StoryLogic::instance;
    if (story && story->checkIsHold()) return;
    stopWaitingForHold();
    restoreAfterTalk(false);
}

void ShowTalkLogic::stopWaitingForHold() {
    if (!std::exchange(isWaitingForHold_, false)) return;
    if (const auto story = StoryLogic::instance)
        story->removeEventListener(StoryLogic::EVENT_HOLD_MODIFY, bind(&ShowTalkLogic::holdModifyHandle));
}

void ShowTalkLogic::restoreAfterTalk(bool isDispose) {
    // The house bubble talk keeps its NPC record after it ends; for the rest, a leftover record
    // would make the next gotoTalkID search the wrong NPC.
    if (checkCon != kHouseBubble) currTalkObj = Value();
    gotoTalkIDObj_ = Value();
    TalkBubbleLogic::hiddenAll();
    if (const auto box = LargeTalk::instance) box->close();
    if (isDispose) return;

    const auto stage = ShowStageLogic::instance;
    const auto user = stage ? stage->user : nullptr;
    if (user && user->moveState == 0) user->setDefaultContralRun(true);
    const auto world = ZWorld::instance;
    // NaN means that no approach has run yet, so there is no scale to go back to.
    if (world && !std::isnan(srcCameraScale_)) {
        if (talkD) world->removeFollowCameraDisplay(talkD);
        world->cameraScale(srcCameraScale_);
    }
    if (const auto npc = talkD.as<ZGameSprite>()) {
        npc->isHoleMovie = false;
        const Ref<ZGameSprite> actor = npc;
        const auto timer = ZSetTimeout::setTimeout(
            [self = Ref<ShowTalkLogic>(this), actor] { self->restartAi(actor); }, kAiRestartMs);
        // Kept so that startTalk can cancel the restart if the same NPC is talked to again in
        // time.
        delayCatch_.push_back({npc, timer});
    }
    dispatchEventWith(EVENT_TALK_END);
}

void ShowTalkLogic::restartAi(const Ref<ZGameSprite>& npc) {
    std::erase_if(delayCatch_, [&](const AiRestart& r) { return r.actor == npc; });
    const auto ai = npc && !npc->isDispose() ? npc->getAi() : nullptr;
    if (!ai) return;
    ai->isCheckMove = true;
    if (ai->checkMoveObj().isPresent() || ai->followDisplay) ai->start();
}

void ShowTalkLogic::turnStageHandle() {
    // The entry player goes first, so that it starts no further line while the rest is taken down.
    if (const auto player = std::exchange(sst_, nullptr)) player->dispose();
    // Drops the finish. With no talk running it returns early, which is why the box is closed once
    // more below.
    talkFin(true);
    checkCon.reset();
    if (const auto list = TalkSelectLogic::instance) list->close(true);
    if (const auto box = LargeTalk::instance) box->close();
    if (const auto tip = TipDisplay::instance) tip->dispose();
    if (const auto bubble = ZHomeTalk::instance) bubble->dispose();
    Tween::cancel(icoTween_);
    if (const auto ico = std::exchange(talk_, nullptr)) Util::disposeDisplay(ico);
    parentTalkDisplay = nullptr;
    srcTalkD = nullptr;
    initShowNPC_ = Value();
}

void ShowTalkLogic::dispose() {
    if (isDispose_) return;
    if (const auto player = std::exchange(sst_, nullptr)) player->dispose();
    stopWaitingForHold();
    talkD = nullptr;
    srcTalkD = nullptr;
    parentTalkDisplay = nullptr;
    initShowNPC_ = Value();
    checkCon.reset();
    isDispose_ = true;
    Tween::cancel(icoTween_);
    // A replaced driver skips this: its talkFin would be passed on to the new instance and end the
    // talk there.
    if (instance == this) turnStageHandle();
    removeEventListeners(EVENT_TALK_START);
    removeEventListeners(EVENT_TALK_END);
    if (const auto switcher = ShowCurrScriptLogic::instance)
        switcher->removeEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                      bind(&ShowTalkLogic::turnStageHandle));
    // Comes after turnStageHandle, because talkFin compares instance with this.
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

}  // namespace quorin
