/*
 * Carries an arena fight from the challengers' entry to the return to the lobby. Once their models
 * are loaded, placeChallengers sets them at a gate and timers walk them in, or a skip goes
 * straight to fightInit, which lines up both sides and schedules fightStart. From then on deaths
 * drive the flow: each enemy death arms a delayed check, and when no enemy is left fightFin waits
 * for the hero to come to rest before restart books the win. Contract fights and tier rounds share
 * this path and part wherever soul is tested. Timers and callbacks may fire late, so the steps
 * check isFightInit, isFightStart and isSkip first.
 */
#include <cmath>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/talk/TalkBubble.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ArenaTable.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/guide/ShoufuLogic.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Presentation.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Display.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/StageFont.h"
#include "ui/ZMaskLoading.h"

namespace quorin {

namespace {

// A gate's name serves both as the value of openStr and as the name handed to the scene and camera
// calls.
constexpr std::string_view kLeftGate = "左下门";
constexpr std::string_view kRightGate = "右下门";
constexpr double kLeftTargetX = 2000;
constexpr double kRightTargetX = 21465;
constexpr double kRightGateStart = 23654;
constexpr double kFightViewX = 12016;
constexpr double kFightViewY = 564;
constexpr double kLeftLineStart = 8807;
constexpr double kRightLineStart = 14983;
constexpr double kLineGap = 100;
constexpr double kBubbleSink = 50;
constexpr double kTauntWidth = 300;
constexpr double kTauntMs = 5000;
constexpr double kClosingX = 12116;
/// The closing words of a tier say where its bounty is paid, so that a key ends them only once it has lain
/// still this long: a player striking on through the last round's end has not read them.
constexpr double kClosingKeyRestMs = 1000;
constexpr double kCameraSpeed = 0.1;
constexpr double kClearWaitMs = 3000;
constexpr double kClearRetryMs = 1000;
/// The host comments on a won round this long after it ends.
constexpr double kRoundEndCommentMs = 1000;
/// The toast of the round's reputation rests this short a while, so that it has risen and gone as his bubble
/// comes in: it lay over the words that say where the round's pay waits.
constexpr double kRoundEndTipMs = 300;
constexpr std::string_view kDefaultZnum = "smaxAtk:8;sminAtk:4;smaxDef:2;sminDef:1;maxDefNum:30";

// Turns the unscaled positions and distances above into world units.
double ps(double units) {
    return units * Util::powerScale;
}

Ref<ZGameSprite> hero() {
    return RoleInfo::getInstance()->user();
}

bool hasLabel(const Ref<ZGameSprite>& actor, std::string_view label) {
    return actor && actor->getIsExistLabel(Key(label));
}

int halfWidth(const Ref<ZWorld>& world) {
    return toInt(world->contentWidth()) >> 1;
}

/// As a story waits for an actor's default wait: a label that does not loop gives way to the wait at once,
/// unless the hero is being hit. The stop of a run that the round's hold keeps where it ends would else
/// never give way to it, and the round would never end.
void settleIntoWait(const Ref<ZGameSprite>& h) {
    // Nothing is lost by leaving here: heroLabelHandle stays attached and calls this again at the
    // next label change.
    if (h->isUnderAttack()) return;
    const Value label = h->getLabelObj(Key(h->getCurrLabel()));
    if (!(label.opt("loop") == 0 || label.opt("noLoop").truthy())) return;
    h->isHoleMovie = false;
    h->clearBufferAction();
    h->gotoPlayLabel(h->defaultWait);
}

/// A tier's challenger entry of that index in the current round.
Value entryAt(const Value& round, int index) {
    // A negative index yields an empty value, so a walker without an entry in the round simply has
    // no taunt to say.
    return index >= 0 ? round.opt("arr")[index] : Value();
}

}  // namespace

void ColosseumHall::startMove(const Ref<ZGameSprite>& fighter, int index) {
    // A walk-in timer that fires after the fight has begun must not send a fighter off to his
    // entrance spot.
    if (isFightStart) return;
    const auto world = ZWorld::instance;
    // A null fighter stands for the hero.
    const auto walker = fighter ? fighter : hero();
    if (!world || !walker || walker->isDisposed()) return;
    // Challengers queue up behind their leader, towards the gate they came from. With a waitWidth
    // of 200 and a scale of 1, index 2 stops 400 short: at 1600 from the left gate, or at 21865
    // from the right. A negative index gets no offset.
    const double offset = index < 0 ? 0 : walker->waitWidth() * index;
    const double x = openStr == kLeftGate ? ps(kLeftTargetX) - offset : ps(kRightTargetX) + offset;
    // The camera follows the hero or the leading challenger; the rest of the queue walks in
    // without it.
    if (!fighter || index == 0) world->addFollowCameraDisplay(walker);
    const auto ai = walker->getAi();
    if (ai) {
        ai->moveToXY(x, kNaN, Function([self = Ref<ColosseumHall>(this), walker, index] {
                         self->moveFin(walker, index);
                     }));
    }
    arena::cheer();
}

void ColosseumHall::moveFin(const Ref<ZGameSprite>& fighter, int index) {
    // The walk may end after a skip, the start of the fight or the fighter's disposal, so all of
    // these are checked again on arrival.
    if (isSkip || isFightStart || !fighter || fighter->isDisposed()) return;
    double timeout = 1000;
    double delay = 1000;
    const Value entry = entryAt(currFO, index);
    // A spoken taunt needs time to be read, so it raises the two waits from 1000 and 1000 to 5000
    // and 2000.
    if (const MaybeText taunt = arena::pick(entry.opt("talk"))) {
        fighter->talkBubble(*taunt, kTauntWidth, fighter->name, false, 0, kTauntMs);
        timeout = 5000;
        delay = 2000;
    }
    if (hasLabel(fighter, "挑衅")) {
        fighter->isHoleMovie = false;
        fighter->gotoPlayLabel("挑衅");
    }
    // Followers are done once they have taunted. The leader, or the hero with a negative index,
    // goes on to close the gate and start the wait, so that this happens once per entrance and not
    // once per challenger.
    if (index > 0) return;
    // Copied because openStr may name the other gate by the time the timer fires.
    const std::string gate = openStr;
    walkTimers_.push_back(ZSetTimeout::setTimeout(Function([gate] { arena::sceneCall(gate, false); }), 500));
    tapWait(timeout, delay);
}

void ColosseumHall::loadMosterProgress(double p) {
    // Progress runs up to 1. isLoading is cleared by the first completed report, so a repeated one
    // doesn't place the challengers twice.
    if (p < 1 || !isLoading) return;
    if (ZMaskLoading::instance) ZMaskLoading::instance->close();
    isLoading = false;
    isLoadMosterFin = true;
    placeChallengers(isSkip);
}

void ColosseumHall::placeChallengers(bool isSkipping) {
    const auto world = ZWorld::instance;
    if (!world || !currFO.isRecord()) return;
    const auto h = hero();
    // The challengers come from the side away from the hero: if he stands in the right half they
    // use the left gate. Without a hero it is the right one.
    const bool isLeft = h && h->x() > halfWidth(world);
    openStr = std::string(isLeft ? kLeftGate : kRightGate);
    const double gateX = isLeft ? 0 : ps(kRightGateStart);
    const auto assets = ZAssetManager::getInstance();
    const Value entries = currFO["arr"];
    // Runs from the last entry down, so that the leader, index 0, joins the world last.
    for (int i = entries.size() - 1; i >= 0; --i) {
        const Value record = entries[i].opt("data");
        const std::string model = record.opt("model").str();
        const Value lib = assets->getLibObj(model);
        // A missing library ends the placement and the host names the model. The method returns
        // before fightInit, so this call doesn't begin the round.
        if (lib.isAbsent()) {
            hostText("没有找到模型:" + model);
            return;
        }
        const std::string mcName = record.opt("mcName").str();
        // An entry without a clip name skips this check, and the empty name is passed on to
        // newPerson.
        if (!mcName.empty() && assets->getMCObject(lib, mcName).isAbsent()) {
            hostText("没有找到模型:“" + model + "”中的动画:“" + mcName + "”");
            return;
        }
        const auto fighter = Util::newPerson(lib, mcName).as<BasicPerson>();
        if (!fighter) continue;
        // The overrides go into a copy, so that the round's own record keeps its values.
        const Value data = record.shallowCopy();
        data.set("group", 0);
        data.set("boss", 1);
        // Challengers drop no coins or experience; restart pays for the round in reputation.
        data.set("coin", 0);
        data.set("exp", 0);
        fighter->setFightData(data);
        fighter->setDefaultContralRun(true);
        fighter->name = record.opt("name").str();
        if (isLeft) {
            // Each starts one width of his own beyond the gate. At a scale of 1 and a width of 300
            // that is -300 on the left and 23954 on the right.
            fighter->setX(gateX - fighter->width());
            fighter->turnRight(true);
        } else {
            fighter->setX(gateX + fighter->width());
            fighter->turnLeft(true);
        }
        world->addPerson(fighter, 1);
        if (!isSkipping) {
            // The ids are collected so that fightStart can cancel walk-ins still waiting.
            walkTimers_.push_back(ZSetTimeout::setTimeout(
                Function([self = Ref<ColosseumHall>(this), fighter, i] { self->startMove(fighter, i); }),
                1500));
        }
    }
    // A skipped entrance has no walk and no view of the gate; the fighters are lined up where the
    // fight begins.
    if (isSkipping) return fightInit();
    cameraToGate(openStr);
}

void ColosseumHall::fightInit() {
    const auto world = ZWorld::instance;
    if (!world) return;
    // The current round still counts as needed here, because roundNum goes up only in restart.
    guardQuietly([&] { checkClearCatch(); });
    world->setStoryLockCamera(true);
    world->gotoCamera(Value("1"), nullptr);
    world->cameraMoveToTween(ps(kFightViewX), ps(kFightViewY), world->checkScale(0.1), 2000);
    if (nearBg) {
        // A fade still running on the background would compete with the new one for its alpha.
        Tween::cancel(bgTween_);
        bgTween_ = Tween::to(nearBg, 1, {{"alpha", 0}});
    }
    hostLabel("初始化", 1000);
    Skip::getInstance()->hidden();
    isSkip = false;
    isLoadMosterFin = false;
    // fightStart refuses to run without this flag, so it has to be set before the timer below
    // fires.
    isFightInit = true;
    guardQuietly([&] {
        if (soul.isRecord()) {
            StageFont::getInstance()->show("战斗开始", "Fighting begins");
        } else {
            // roundNum is zero-based at this point, so 0 is announced as the first round.
            StageFont::getInstance()->show("第" + roundWord(roundNum + 1) + "回合",
                                           "The " + roundWordEnglish(roundNum + 1) + " round");
        }
    });
    lineUp(world);
    if (htb) {
        Tween::cancel(bubbleTween_);
        // The target is reckoned from tp, where openBubble placed the bubble, and not from its
        // current y, so a repeated call doesn't sink it further.
        bubbleTween_ =
            Tween::to(htb, 1, {{"alpha", 0}, {"y", tp.y + ps(kBubbleSink)}}, {.transition = "easeOutBack"});
    }
    ZSetTimeout::setTimeout(bind(&ColosseumHall::fightStart), 1000);
}

void ColosseumHall::lineUp(const Ref<ZWorld>& world) {
    const int half = halfWidth(world);
    double leftX = ps(kLeftLineStart);
    double rightX = ps(kRightLineStart);
    // Loops over a copy, so that a change to the world's list during the loop can't invalidate the
    // iterators.
    const auto persons = world->persons;
    for (auto it = persons.rbegin(); it != persons.rend(); ++it) {
        const auto& fighter = *it;
        if (!fighter || fighter->isDisposed()) continue;
        fighter->setLine(1);
        if (!fighter->defaultWait.empty()) fighter->gotoPlayLabel(fighter->defaultWait);
        // The side is chosen by where a fighter stands now, and one exactly on the middle goes
        // left. Both lines grow inwards: at a scale of 1 and a waitWidth of 300, the first on the
        // right stands at 14983 and the next at 14583, while the left goes from 8807 to 9207.
        if (fighter->x() > half) {
            fighter->setX(rightX);
            fighter->turnLeft(true);
            rightX -= fighter->waitWidth() + ps(kLineGap);
        } else {
            fighter->setX(leftX);
            fighter->turnRight(true);
            leftX += fighter->waitWidth() + ps(kLineGap);
        }
    }
}

void ColosseumHall::cancelWalkIns() {
    // The member is emptied before the timers are cleared, so no id is cleared twice.
    for (const int id : std::exchange(walkTimers_, {})) ZSetTimeout::clearTimeout(id);
}

void ColosseumHall::fightStart() {
    const auto world = ZWorld::instance;
    // enterFight resets isFightInit, so a timer left from an earlier scene stops here while the
    // new fight isn't set up yet.
    if (!world || !isFightInit) return;
    // Set before the walk-ins are cancelled: a walk already under way has no timer left to clear,
    // and this flag is what makes its moveFin return.
    isFightStart = true;
    cancelWalkIns();
    const auto h = hero();
    if (h) {
        world->cameraMoveToP(h->x(), kNaN, 0.7, kCameraSpeed);
        h->follow(0.2, 2, true);
        if (const auto ai = h->getAi()) ai->stopMovie();
    }
    StoryLogic::getInstance()->removeHold(Value(this));

    // With no hero present, the default player group decides who counts as an enemy.
    const std::string side = h ? h->group() : std::string(ZGameSprite::kPlayerGroup);
    // Starting an AI or adding a listener may touch the world's list, so the loop runs on a copy.
    for (const auto& fighter : std::vector(world->persons)) {
        if (!fighter || fighter == h || fighter->group() == side) continue;
        // Fighters who enter later get the same listener from joinHandle; without it their deaths
        // would not arm the check for the end of the fight.
        fighter->addEventListener(ZGameClip::EVENT_DIE, bind(&ColosseumHall::dieHandle));
        if (const auto ai = fighter->getAi()) {
            ai->isAutoStart = true;
            ai->stopMovie();
            ai->start();
        }
        world->addFollowCameraDisplay(fighter);
        if (soul.isRecord()) fighter->isNoHiddenDie = true;
    }
    world->minMutileCameraScale = 1;
    world->maxMutileCameraScale = 0.9;
    if (soul.isRecord() && ZFightUI::instance) ZFightUI::instance->daojuEnable(false);
    world->addEventListener(ZWorld::EVENT_ADD_PERSON, bind(&ColosseumHall::joinHandle));
    // Tells fightFin that there is a listener to remove.
    isListeningJoins_ = true;
}

void ColosseumHall::joinHandle(const Event& event) {
    const auto fighter = event.data.as<ZGameSprite>();
    const auto h = hero();
    // Newcomers on the hero's side are ignored. Without a hero, each newcomer is handled as an
    // enemy.
    if (!fighter || (h && fighter->group() == h->group())) return;
    fighter->addEventListener(ZGameClip::EVENT_DIE, bind(&ColosseumHall::dieHandle));
    // Its death still counts, since the listener is already attached, but it gets neither the
    // camera nor a boss display.
    if (fighter->prop_user) return;
    // A fighter with neither a walk nor a run label is left out of the camera's follow list.
    if (hasLabel(fighter, "走") || hasLabel(fighter, "跑")) ZWorld::instance->addFollowCameraDisplay(fighter);
    try {
        // An error in the boss display is logged and goes no further, so that it can't break off
        // the event that brought the fighter in.
        ZBossUI::getInstance()->show(Value(fighter));
    } catch (const std::exception& error) {
        Log::debug(std::string("ZBossUIErr:") + error.what(), Log::ERROR);
    }
}

void ColosseumHall::dieHandle(const Event& event) {
    const auto dead = event.target.as<ZGameSprite>();
    const auto world = ZWorld::instance;
    if (!dead || !world) return;
    if (soul.isRecord()) {
        // In a contract fight the hero's death must not arm the check that leads to a win.
        if (dead == hero()) return;
        if (dead == zhaohuanMoster) ShoufuLogic::show2(dead, soul);
    } else {
        world->removeFollowCameraDisplay(dead);
    }
    // Each death restarts the wait: with deaths at 0 and 2000 ms, the check runs at 5000 ms and
    // not at 3000.
    if (clearTimer_) ZSetTimeout::clearTimeout(clearTimer_);
    clearTimer_ = ZSetTimeout::setTimeout(bind(&ColosseumHall::delayCheckClear), kClearWaitMs);
}

void ColosseumHall::delayCheckClear() {
    // The timer is spent, so its id is forgotten before dieHandle could try to clear it.
    clearTimer_ = 0;
    const auto world = ZWorld::instance;
    if (!world || !isFightStart) return;
    const auto h = hero();
    const std::string side = h ? h->group() : std::string(ZGameSprite::kPlayerGroup);
    Ref<BasicPerson> last;
    for (auto it = world->persons.rbegin(); it != world->persons.rend(); ++it) {
        if (*it && (*it)->group() != side) {
            last = *it;
            break;
        }
    }
    if (!last) return fightFin();
    // An enemy who is dead but still listed is looked for again a second later. For a living one
    // no timer is needed, as his own death arms the check through dieHandle.
    if (last->isDie)
        clearTimer_ = ZSetTimeout::setTimeout(bind(&ColosseumHall::delayCheckClear), kClearRetryMs);
}

void ColosseumHall::fightFin() {
    if (const auto world = ZWorld::instance; world && isListeningJoins_) {
        world->removeEventListener(ZWorld::EVENT_ADD_PERSON, bind(&ColosseumHall::joinHandle));
    }
    isListeningJoins_ = false;
    StoryLogic::getInstance()->addHold(Value(this));
    const auto h = hero();
    // A walk that a key held as the controls stopped keeps going, since the key's release no longer reaches
    // the hero: the direction keys are let go, as a stop of the controls that releases them does.
    if (const auto fighter = h.as<BasicPerson>()) {
        for (const char* key : {"left", "right", "up", "down"}) ZContral::contral(key, fighter, false);
    }
    // If he already stands in his default wait, no label change may come to trigger the handler,
    // so the round is closed at once.
    if (!h || h->getCurrLabel() == h->defaultWait) return restart();
    // Attached before settleIntoWait, because the label change that call makes can be the very one
    // the handler waits for.
    h->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&ColosseumHall::heroLabelHandle));
    settleIntoWait(h);
}

void ColosseumHall::heroLabelHandle(const Event& event) {
    const auto h = event.target.as<ZGameSprite>();
    if (!h) return;
    if (h->getCurrLabel() != h->defaultWait) return settleIntoWait(h);
    // Removed before restart, which plays a taunt on the hero: still attached, the handler would
    // see that label and push him back into his wait.
    h->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&ColosseumHall::heroLabelHandle));
    restart();
}

// Books the won fight rather than starting a new one. It is reached from fightFin and
// heroLabelHandle, and straight from enterFight when the contract monster is already captured.
void ColosseumHall::restart() {
    if (const auto h = hero()) h->gotoPlayLabel("挑衅");
    // From here a leftover delayCheckClear returns without effect, so the same win isn't booked
    // twice.
    isFightStart = false;
    guardQuietly([] {
        const auto fights = ParseMosterLogic::getInstance();
        fights->updateCurrStatus(true);
        ParseMosterLogic::saveFightInfo();
    });
    isFightInit = false;

    // A contract ends here and returns, leaving the round count and the reputation untouched.
    if (soul.isRecord()) {
        const Value id = soul.opt("id");
        Util::saveSDK("收服成功", Value::record({{"id", id}}));
        hostLabel("欢呼", 500);
        arena::cheerBurst(5);
        const auto missions = MissionLogic::getInstance();
        if (missions->getMissionType("首次收服") == -2) missions->addMission("首次收服:" + id.str());
        const Value monster = RoleInfo::getInstance()->getMosterData(id.str());
        // The model name stands in when the monster has no name.
        tamedName = monster.opt("name").isPresent() ? monster["name"].str() : monster.opt("model").str();
        TouchMask::getInstance()->show(bind(&ColosseumHall::delayCompleteCamera), {}, 5000, 3000);
        return;
    }
    Util::saveSDK("竞技场胜利",
                  Value::record({{"胜利场景ID", currJO.opt("id").str() + "_" + currFO.opt("group").str()}}));
    const double reputation = currFO.opt("reputation").toNumber();
    // NaN compares unequal to 0, so it needs its own test to be kept away from toInt.
    if (!std::isnan(reputation) && reputation != 0) {
        arena::cheer();
        arena::changeReputation(toInt(reputation), kRoundEndTipMs);
    }
    // Raised and stored at once, so that the next enterFight goes on from the following round.
    // fightComplete can then read the same number as the count of rounds won.
    ++roundNum;
    arena::setTag("arenaRoundNum", roundNum);
    ZSetTimeout::setTimeout(bind(&ColosseumHall::talkNext), kRoundEndCommentMs);
}

void ColosseumHall::fightComplete() {
    // The closing words come from the tier itself, then from the shared commentary, and last from
    // a fixed sentence that names the number of rounds won.
    MaybeText text = arena::pick(currJO.opt("hostTalkEnd"));
    if (!text) text = arena::pick(arena::commentary("战斗完成"));
    if (!text)
        text = "恭喜这位勇士一举拿下" + roundWord(roundNum) + "场战斗的胜利，请到竞技场大厅领取您的奖励！";
    hostText(GameUtil::formatTalkContent(*text));
    cameraToHost(1000);
    // Moved near the middle of the fight view, because delayCompleteCamera aims the camera at his
    // x.
    if (const auto h = hero()) h->setX(ps(kClosingX));
    hostLabel("欢呼", 500);
    arena::cheerBurst(5);
    const auto mask = TouchMask::getInstance();
    mask->show(bind(&ColosseumHall::delayCompleteCamera), {}, 5000, 1500);
    mask->setKeyRest(kClosingKeyRestMs);
}

// The last step of both modes. The camera move needs a world and a hero, but the fade runs without
// them, since its end is what calls completeTunStage.
void ColosseumHall::delayCompleteCamera() {
    const auto world = ZWorld::instance;
    const auto h = hero();
    if (world && h) world->cameraMoveToP(h->x(), kNaN, world->checkScale(0.1), kCameraSpeed);
    // A cover left from an earlier call is removed first, so two black sheets don't lie on the
    // root.
    if (cover_) Util::disposeDisplay(cover_);
    cover_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    cover_->setAlpha(0);
    Util::root()->addChild(cover_);
    Tween::cancel(coverTween_);
    coverTween_ =
        Tween::to(cover_, 1, {{"alpha", 1}}, {.onComplete = bind(&ColosseumHall::completeTunStage)});
}

void ColosseumHall::completeTunStage() {
    coverTween_ = nullptr;
    if (cover_) Util::disposeDisplay(std::exchange(cover_, nullptr));
    if (!soul.isRecord()) {
        const auto missions = MissionLogic::getInstance();
        missions->addMission("竞技场领奖");
        if (missions->getCurrMission("佣兵").opt("num").toInt() == 1) missions->addMission("佣兵:+1");
        // The next tier is stored before the lobby script is parsed below.
        arena::setTag("arenaNum", arenaNum + 1);
        arena::setFin(true);
        // Keeps the highest tier finished: with 3 stored, finishing tier 2 changes nothing, while
        // finishing tier 4 stores 4.
        if (arena::tagInt("finArenaNum") < arenaNum) arena::setTag("finArenaNum", arenaNum);
    }
    guardQuietly([] { ParseMosterLogic::getInstance()->jiesuan(false, 1); });
    ShowCurrScriptLogic::getInstance()->parse(std::string(kLobby), {}, true, true);
}

// Brings the contract monster into the fight beside the summoner, then lets the host talk on. A
// repeated call does nothing once the monster exists.
void ColosseumHall::zhaohuan(const Value& clip) {
    const auto world = ZWorld::instance;
    if (!world || zhaohuanMoster) return;
    const auto summoner = world->getChildByGameSpriteName("召唤法师").as<ZGameSprite>();
    const auto mark = clip.as<DisplayObject>();
    double spotX = summoner ? summoner->x() : halfWidth(world);
    if (summoner && mark && summoner->parent()) {
        // The mark's x is measured inside the summoner, so it is converted to his parent's space,
        // where the monster is placed. Without a mark the summoner's own x is used, and without a
        // summoner the middle of the world.
        spotX = summoner->localTo(Ref<DisplayObject>(summoner->parent()), {mark->x(), 0}).x;
    }
    const auto role = RoleInfo::getInstance();
    const std::string id = soul.opt("id").str();
    // A record under the "tz_" prefix takes precedence. Otherwise the monster's plain record is
    // used, with the default znum if it has none of its own.
    Value record = role->getMosterData("tz_" + id);
    if (!record.isRecord()) {
        record = role->getMosterData(id);
        if (!record.isRecord()) return;
        record = record.shallowCopy();
        if (record.opt("znum").isAbsent()) record.set("znum", std::string(kDefaultZnum));
    }
    // The prefixed record hasn't been copied yet, and the overrides below must not be written into
    // the shared data.
    const Value data = record.shallowCopy();
    // The monster fights at the player's own level, whatever its record says.
    data.set("lv", role->level());
    data.set("boss", 1);
    data.set("group", 0);
    data.set("coin", 0);
    data.set("exp", 0);
    const Value lib = ZAssetManager::getInstance()->getLibObj(data.opt("model").str());
    if (lib.isAbsent()) return;
    const auto monster = Util::newPerson(lib, data.opt("mcName").str()).as<BasicPerson>();
    if (!monster) return;
    // Set only once the library and the fighter exist, so that a failed attempt can be repeated.
    // dieHandle compares the dead fighter with it to recognise the contract monster.
    zhaohuanMoster = monster;
    monster->setFightData(data);
    monster->name = data.opt("name").str();
    monster->setX(spotX);
    world->addPerson(monster, 1);
    world->addFollowCameraDisplay(monster);
    if (summoner && summoner->gameDirection() == 1) {
        monster->turnRight(true);
    } else {
        monster->turnLeft(true);
    }
    // It grows out of the smoke; the sign of its x scale is its facing.
    const double facing = monster->scaleX() < 0 ? -1 : 1;
    monster->setAlpha(0.1);
    monster->setScaleX(0.1 * facing);
    monster->setScaleY(0.1);
    if (hasLabel(monster, "挑衅")) monster->gotoPlayLabel("挑衅");
    world->flushDepth();

    guardQuietly([&] {
        const auto smoke = make<ZClip>(Value("effect"), "变身烟");
        smoke->setPosition(monster->x(), monster->y());
        smoke->setScaleX(1.5 * monster->gameDirection());
        smoke->setScaleY(1.5);
        smoke->setAlpha(0.8);
        // The smoke disposes of itself when its frames are through, as no member keeps a reference
        // to it.
        smoke->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function([](const Event& end) {
                                    Util::disposeDisplay(end.target.as<DisplayObject>());
                                }));
        if (monster->parent()) monster->parent()->addChild(smoke);
        smoke->play();
    });
    Tween::to(monster, 1, {{"alpha", 1}, {"scaleX", facing}, {"scaleY", 1}}, {.transition = "easeOut"});
    arena::cheerBurst(3);
    ZSetTimeout::setTimeout(bind(&ColosseumHall::talkNext), 4000);
}

void ColosseumHall::checkClearCatch() {
    // Starts from all the caught models and strikes out those the rounds from roundNum on still
    // need. With A and B caught and A used in a later round, B alone is disposed of.
    std::vector<std::string> unused = mosterCatch;
    const Value rounds = currJO.opt("arr");
    for (int r = roundNum; r < rounds.size() && !unused.empty(); ++r) {
        for (const Value& entry : rounds[r].opt("arr").items()) {
            std::string model = entry.opt("data").opt("model").str();
            // An entry without a model in its own data is looked up by its monsterId; otherwise a
            // model still needed would count as unused.
            if (model.empty()) {
                model =
                    RoleInfo::getInstance()->getMosterData(entry.opt("monsterId").str()).opt("model").str();
            }
            std::erase(unused, model);
        }
    }
    const auto assets = ZAssetManager::getInstance();
    for (const std::string& model : unused) {
        // The name leaves the list along with its library, so that a later round doesn't dispose
        // of it again.
        std::erase(mosterCatch, model);
        guardQuietly([&] { assets->disposeLib(Value(model)); });
    }
}

}  // namespace quorin
