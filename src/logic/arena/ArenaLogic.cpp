/*
 * Runs the arena screen, on which the player pages through tiers and starts a challenge. start
 * picks the tier and loads the libraries, libRet builds the screen after a short delay, and show
 * fills it and slides it in; paging simply runs start again on the same screen. A challenge
 * settles the fee, then cstart sends the hero off and fades to black before the fight stage's
 * script starts. startNum is mirrored in the "arenaNum" tag, and isStart decides whether closing
 * releases whoever waits for the screen.
 */
#include "logic/arena/ArenaLogic.h"

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ArenaTable.h"
#include "logic/arena/ArenaTalkLogic.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Presentation.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

using C = ArenaLogic;

// Makes the class reachable by name, with defaults for omitted arguments: start reads the saved
// tier, and cstart counts an attempt. The instance is given through a function, so each access
// sees the current one.
const auto kClass = defineClass<C>("logic.arena.ArenaLogic")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .method("start", &C::start, {true})
                        .method("cstart", &C::cstart, {0})
                        .field("startNum", &C::startNum)
                        .field("isStart", &C::isStart);

constexpr std::string_view kFace = "ui";
// Distance above its resting place from which the screen drops in and to which it leaves, before
// scaling by powerScale.
constexpr double kEnterRise = 300;
constexpr double kBuildDelayMs = 100;
// Slots are the children "item1" to "item5"; each has up to four challenger frames, ending in
// "_s1" to "_s4".
constexpr int kRoundSlots = 5;
constexpr int kChallengerFrames = 4;
constexpr double kCameraRise = 1000;
constexpr double kRiseSeconds = 3;

std::string path(std::string_view child) {
    return fmt::format("{}/{}", kFace, child);
}

/// A reward field, set without its rolling animation. The reward shows as the table gives it; a round
/// without that reward shows no figure rather than a made-up "+0".
void setNumber(const Ref<DisplayObject>& slot, std::string_view name, const Value& number) {
    const auto field = findChild<ZTextField>(slot, name);
    if (!field) return;
    field->isAnimationNum = false;
    field->setText(number.isAbsent() ? "" : "+" + number.toText());
}

}  // namespace

Ref<ArenaLogic> ArenaLogic::instance;

Ref<ArenaLogic> ArenaLogic::getInstance() {
    return Util::managedInstance(instance);
}

// The timer and tweens are stopped before the displays they work on are disposed. A library load
// cannot be stopped here, so libRet tests for disposal itself.
void ArenaLogic::dispose() {
    if (isDisposed()) return;
    if (buildTimer_) Timer::clear(std::exchange(buildTimer_, 0));
    Util::releaseInstance(instance, this);
    Tween::cancel(uiTween_);
    Tween::cancel(riseTween_);
    Tween::cancel(coverTween_);
    if (cover_) Util::disposeDisplay(std::exchange(cover_, nullptr));
    if (ui) Util::disposeDisplay(std::exchange(ui, nullptr));
    EventDispatcher::dispose();
}

Value ArenaLogic::start(bool isInit) {
    // Just the first opening reads the tier from its tag, and a missing or zero tag gives tier 1.
    // Paging passes false, because it has already set startNum.
    if (isInit) startNum = std::max(1, arena::tagInt("arenaNum"));
    arena::setTag("ArenaSoul", nullptr);
    isStart = false;
    if (jarr.isAbsent()) jarr = arena::tiers();
    finArenaNum = arena::tagInt("finArenaNum");
    currJO = arena::tier(startNum);
    // A tier beyond the table steps back until one is found, correcting the tag as well: with ten
    // tiers, 12 goes to 11 and then 10. The test for tier 1 ends the recursion when the table is
    // empty.
    if (!currJO.isRecord()) {
        if (startNum <= 1) {
            // Nothing to show, not even tier 1: whatever waits on the screen goes on.
            Log::debug("ArenaLogic: the arena table holds no tier", Log::ERROR);
            sendClose();
            return Value(this);
        }
        --startNum;
        arena::setTag("arenaNum", startNum);
        return start(false);
    }
    // The callback hangs on the second library, whose object the screen is built from; UIBag is
    // queued first because the challenger frames come from it.
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad("UIBag", "ui");
    assets->addLoad("UIArena", "ui", bind(&ArenaLogic::libRet));
    assets->loadStart();
    return Value(this);
}

void ArenaLogic::libRet(const Value& libObj) {
    if (isDisposed()) return;
    if (libObj.isAbsent()) {
        // Without the library no screen appears, so those waiting for its close are released here.
        sendClose();
        return;
    }
    // Paging quickly can bring several loads in a row; clearing the earlier timer leaves one show
    // for the last of them. The callback holds a reference, so the object outlives the delay, and
    // it checks for disposal when it fires.
    if (buildTimer_) Timer::clear(buildTimer_);
    buildTimer_ = Timer::setTimeout(Function([self = Ref<ArenaLogic>(this), libObj] {
                                        self->buildTimer_ = 0;
                                        if (self->isDisposed()) return;
                                        // Handlers are bound once per screen. Paging finds the
                                        // screen in place and just refills it, while after
                                        // closeFin a new one is built.
                                        if (!self->ui) {
                                            self->ui = make<ZUI>(libObj);
                                            self->build();
                                        }
                                        self->show();
                                    }),
                                    kBuildDelayMs);
}

void ArenaLogic::build() {
    ui->onClick(path("close_btn_弹动"), bind(&ArenaLogic::close));
    ui->onClick(path("挑战_btn_弹动"), bind(&ArenaLogic::challenge));
    ui->onClick(path("上_btn_弹动"), bind(&ArenaLogic::previous));
    ui->onClick(path("下_btn_弹动"), bind(&ArenaLogic::next));
    // The starting pose for the first show: above the stage and transparent, from where the tween
    // brings it to 0 and full alpha.
    ui->setY(-kEnterRise * Util::powerScale);
    ui->setAlpha(0);
}

void ArenaLogic::show() {
    isClosing_ = false;
    ui->setTouchable(true);
    // Also stops a closing tween still running, whose closeFin would dispose the screen now being
    // shown again.
    Tween::cancel(uiTween_);
    uiTween_ = Tween::to(ui, 1, {{"alpha", 1}, {"x", 0}, {"y", 0}}, {.transition = "easeOutBack"});
    Util::playSound("翻页");
    guard("ArenaLogic.fill:", [&] { fill(); });
    Util::root()->addChild(ui);
    // Paired with the call in close that passes false.
    if (Util::plugin("uiShowTop")) Util::callPlugin("uiShowTop", true, Value(ui));
}

void ArenaLogic::fill() {
    ui->setChildVisible(path("上_btn_弹动"), startNum > 1);
    // The player may go one tier past the last one finished: with finArenaNum 3 the button shows
    // on tiers 1 to 3 and is gone on 4. next applies the same limit.
    ui->setChildVisible(path("下_btn_弹动"), finArenaNum >= startNum);
    ui->setChildVisible(path("skillTip_txt"), false);
    const Value attempts = SaveLogic::getInstance()->getObject("ArenaObj");
    if (attempts.isRecord()) {
        ui->setChildText(path("tip_txt"), "今天还可以挑战" + attempts.opt("num").toText() + "次");
    }
    if (const auto money = ui->optionalChild<ZTextField>(path("money_txt"))) {
        money->setText(Value(currJO.opt("expend").toInt()).toText());
    }
    for (int i = 1; i <= kRoundSlots; ++i) fillRound(i);
}

// Slots count from 1 and the table's lists from 0. A tier with three rounds leaves slots 4 and 5
// hidden, and missing challengers hide their frames in the same way.
void ArenaLogic::fillRound(int slot) {
    const auto item = ui->optionalChild<Sprite>(path("item" + std::to_string(slot)));
    if (!item) return;
    const Value round = currJO.opt("arr")[slot - 1];
    item->setVisible(round.isRecord());
    if (!round.isRecord()) return;
    setNumber(item, "reputation_txt", round.opt("reputation"));
    setNumber(item, "money_txt", round.opt("money"));
    setNumber(item, "diamond_txt", round.opt("diamond"));
    const Value challengers = round.opt("arr");
    for (int j = 1; j <= kChallengerFrames; ++j) {
        const auto frame = findChild<ZClip>(item, "外部库_UIBag_道具框_s" + std::to_string(j));
        if (!frame) continue;
        const Value entry = challengers[j - 1];
        frame->setVisible(entry.isRecord());
        if (!entry.isRecord()) continue;
        const std::string id = entry.opt("monsterId").str();
        const Value monster = RoleInfo::getInstance()->getMosterData(id);
        // An unknown monster id leaves its frame visible but without icon or level.
        if (!monster.isRecord()) continue;
        // A monster without a level of its own shows the level it fights at.
        const Value level = monster.opt("lv").isPresent() ? monster.opt("lv")
                                                          : Util::callPlugin("getLVFromFightData", monster);
        GameUtil::formatPropIco(frame, id, Value("等级:" + level.toText()));
        setChildVisible(frame, "魂石", false);
    }
}

// The tag is written before start(false), so the chosen tier is also the one a later opening
// begins with.
void ArenaLogic::previous() {
    if (startNum <= 1) return;
    --startNum;
    arena::setTag("arenaNum", startNum);
    start(false);
}

void ArenaLogic::next() {
    if (finArenaNum < startNum) return;
    ++startNum;
    arena::setTag("arenaNum", startNum);
    start(false);
}

void ArenaLogic::challenge() {
    // close sets the flag at the end of a challenge, so a second click during the fade neither
    // charges the fee nor uses an attempt again.
    if (isClosing_) return;
    // Must be set before close, which would otherwise tell the waiting talk that the screen was
    // left without a fight.
    isStart = true;
    const int expend = currJO.opt("expend").toInt();
    const auto role = RoleInfo::getInstance();
    if (expend > 0 && !role->modifyGold(-expend, true, "竞技场消耗金币")) {
        // A fee that cannot be paid never blocks the challenge: it becomes the debt.
        Util::showTip("赊账竞技场:<font color='#ff0000'>" + std::to_string(expend) + "</font>");
        arena::setTag("arenaMoney", expend);
    }
    arena::setTag("arenaRoundNum", 0);
    cstart(0);
    close();
}

// Fades the screen out, with its disposal left to closeFin. Repeated calls, and calls with no
// screen, do nothing.
void ArenaLogic::close() {
    if (isClosing_ || !ui) return;
    isClosing_ = true;
    // Keeps the object alive to the end of the method, since listeners told of the close may drop
    // the last other reference.
    const Ref<ArenaLogic> self(this);
    ui->setTouchable(false);
    Tween::cancel(uiTween_);
    uiTween_ = Tween::to(ui, 0.5, {{"alpha", 0}, {"x", 0}, {"y", -kEnterRise * Util::powerScale}},
                         {.transition = "easeInBack", .onComplete = bind(&ArenaLogic::closeFin)});
    if (Util::plugin("uiShowTop")) Util::callPlugin("uiShowTop", false, Value(ui));
    Util::playSound("翻页");
    // After a challenge the waiting talk is not released here, because the fight follows.
    if (isStart) return;
    sendClose();
}

void ArenaLogic::sendClose() {
    const Ref<ArenaLogic> self(this);
    if (ArenaTalkLogic::instance) ArenaTalkLogic::instance->sendClose();
    // The screen lives for the whole run, and each talk that opens it waits on it anew: a talk hears its
    // "close" once.
    dispatchEventWith(Util::EVENT_CLOSE);
    removeEventListeners(Util::EVENT_CLOSE);
}

// Clearing ui makes the next libRet build a new screen instead of showing a disposed one.
void ArenaLogic::closeFin() {
    uiTween_ = nullptr;
    if (ui) Util::disposeDisplay(std::exchange(ui, nullptr));
}

// Starts the walk to the fight: adds the mission, sends the hero to the right, raises the camera
// and darkens the stage. It does not need the arena screen, so scripts can call it directly; a
// type other than 0 leaves the attempts alone.
Value ArenaLogic::cstart(int type) {
    const auto missions = MissionLogic::getInstance();
    // The attempt is counted only together with adding the mission, so a call that finds the
    // mission in another state takes none. With num 3, the first call stores 2.
    if (missions->getMissionType(ColosseumHall::kFightStage) == -2) {
        missions->addMission(ColosseumHall::kFightStage);
        const auto store = SaveLogic::getInstance();
        const Value attempts = store->getObject("ArenaObj");
        if (type == 0 && attempts.isRecord()) {
            const int left = attempts.opt("num").toInt() - 1;
            attempts.set("num", left);
            ArenaTalkLogic::getInstance()->save(attempts);
            Util::saveSDK("竞技场剩余次数", Value::record({{"剩余次数", std::to_string(left) + "次"}}));
        }
    }
    const auto hero = RoleInfo::getInstance()->user();
    if (hero) hero->hiddenBubble();
    const auto world = ZWorld::instance;
    // Takes the talk's partner out of the displays the camera follows before the hero moves off
    // and the camera rises.
    if (const auto talk = ShowTalkLogic::instance; talk && world && talk->currTalkObj.isRecord()) {
        if (const auto npc = talk->currTalkObj.opt("d").as<DisplayObject>())
            world->removeFollowCameraDisplay(npc);
    }
    if (const auto runner = hero.as<BasicPerson>()) runner->key_right(true);
    if (hero) {
        // Set before the tween starts, as cameraPY is driven by the tween from here on; riseStep
        // applies each new value to the world's camera.
        hero->noAutoCameraP = true;
        Tween::cancel(riseTween_);
        riseTween_ = Tween::to(hero, kRiseSeconds, {{"cameraPY", -kCameraRise * Util::powerScale}},
                               {.transition = "linear", .onUpdate = bind(&ArenaLogic::riseStep)});
    }
    arena::sceneCall("开门");
    // A cover left from an earlier call that has not finished is removed, so that two never lie on
    // the stage.
    if (cover_) Util::disposeDisplay(cover_);
    cover_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    cover_->setAlpha(0);
    Util::root()->addChild(cover_);
    Tween::cancel(coverTween_);
    // One second of delay and one of fading make the stage black after 2 seconds, while the
    // 3-second camera rise is still under way.
    coverTween_ =
        Tween::to(cover_, 1, {{"alpha", 1}}, {.delay = 1, .onComplete = bind(&ArenaLogic::coverFin)});
    return Value(this);
}

// The world is looked up at each step, because it may be gone before the tween ends.
void ArenaLogic::riseStep() {
    if (ZWorld::instance) ZWorld::instance->flushCamera();
}

void ArenaLogic::coverFin() {
    coverTween_ = nullptr;
    // The stage script is started while the screen is still black, and the cover is taken away
    // only after that, hiding the change of scene.
    ShowCurrScriptLogic::getInstance()->parse({}, std::string(ColosseumHall::kFightStage));
    if (cover_) Util::disposeDisplay(std::exchange(cover_, nullptr));
}

}  // namespace quorin
