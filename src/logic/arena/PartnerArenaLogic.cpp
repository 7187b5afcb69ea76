/*
 * Runs a two-sided arena fight from stage load to the return to the hall. Loading queues the
 * models of both teams, stage start places them, and a chain of timers and camera tweens leads to
 * fightStart, where the AIs and the countdown begin. Listeners set as a fighter joins pay rewards
 * on a death and restart a delayed end check; that check or the countdown leads to showResult,
 * which takes effect once per fight. The reward record, the share lists and the isShowResult flag
 * pass between these steps, so stageStart resets them before the teams are placed.
 */
#include "logic/arena/PartnerArenaLogic.h"

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/camera/CameraLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/StageHooks.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Display.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "tooles/util/UIType.h"
#include "ui/StageFont.h"
#include "ui/UIFightFin.h"

namespace quorin {

namespace {

using C = PartnerArenaLogic;

const auto kClass = defineClass<C>("logic.arena.PartnerArenaLogic")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .staticProperty("score", [] { return C::score; })
                        .field("fightTime", &C::fightTime)
                        .field("result", &C::result)
                        .field("isShowResult", &C::isShowResult);

constexpr std::string_view kLoadingLabel = "正在检测场景数据..";
constexpr std::string_view kHall = "竞技场ico";
// Compared with a fighter's group(). The end checks ask only for the own side, so a fighter with
// some other group counts as an opponent.
constexpr std::string_view kOwnSide = "-1";
constexpr std::string_view kOpponentSide = "1";
// Store keys. The first marks that this stage was the last one loaded; the second holds the chosen
// opponent team until stageStart takes it.
constexpr std::string_view kLoadKey = "partnerLoad";
constexpr std::string_view kOpponentKey = "fightPartner";
constexpr std::string_view kCoinLib = "竞技场币";
constexpr double kEndWaitMs = 3000;
constexpr double kResultDelayMs = 1000;
constexpr double kOpeningDelayMs = 100;
constexpr double kOpeningPauseMs = 1000;
constexpr double kStartDelayMs = 500;
constexpr double kOwnShadow = 0x00FF00;
constexpr double kOpponentShadow = 0xFF0000;
constexpr double kShadowWidth = 2;
constexpr int kSlots = 6;

/// The slots' offsets from the centre, in design units, and their lanes.
struct Slot {
    double offset;
    int line;
};
// Indexed by slot - 1. Slots 1 to 3 stand in lane 1 and 4 to 6 in lane 2; slot 4 is nearest the
// centre at 700 and slot 3 furthest at 2000. Opponents add the offset to the centre and the own
// team subtracts it, so both line up as mirror images.
constexpr Slot kSlotPlaces[kSlots] = {{1000, 1}, {1500, 1}, {2000, 1}, {700, 2}, {1200, 2}, {1700, 2}};

Ref<SaveLogic> store() {
    return SaveLogic::getInstance();
}

double centreOf(const Ref<ZWorld>& world) {
    return toInt(world->contentWidth() / 2);
}

// Having a parent is part of the test, so a fighter taken off the stage without dying does not
// count as standing. A null fighter gives false, so callers can pass entries of the persons list
// unchecked.
bool isStanding(const Ref<ZGameSprite>& fighter) {
    return fighter && !fighter->isDie && !fighter->isDisposed() && fighter->parent();
}

/// A fighter of the team itself, neither a projectile nor a summon.
bool isMember(const Ref<ZGameSprite>& fighter) {
    return !fighter->prop_user && !fighter->create_user;
}

// Gives null when the model's library is not loaded; the callers then leave the slot empty.
Ref<ZGameSprite> makeFighter(const Value& row) {
    const Value lib = ZAssetManager::getInstance()->getLibObj(row.opt("model").str());
    if (lib.isAbsent()) return nullptr;
    return Util::newPerson(lib, row.opt("mcName").str());
}

}  // namespace

Ref<PartnerArenaLogic> PartnerArenaLogic::instance;

Ref<PartnerArenaLogic> PartnerArenaLogic::getInstance() {
    if (!instance) instance = make<PartnerArenaLogic>();
    return instance;
}

// Registers both hooks once for the life of the object. They are called for other stages too, so
// loadStep and stageStart each compare the stage with kStage first.
void PartnerArenaLogic::construct() {
    GameUtil::addInitLoadFun(
        [self = Ref<C>(this)](const Value& stageObj) {
            guard("PartnerArenaLogic.load:", [&] { self->loadStep(stageObj); });
        },
        std::string(kLoadingLabel));
    GameUtil::addInitFun(bind(&C::stageStart));
}

// The remainder of the integer division goes into the last entry, so the shares add up to the
// total. shares(100, 6) gives five times 16 and then 20; shares(4, 6) gives five zeros and then 4.
// With n of 0 or less the list is empty and nothing is paid.
std::vector<int> PartnerArenaLogic::shares(int total, int n) {
    std::vector<int> list;
    if (n <= 0) return list;
    const int share = total / n;
    for (int k = n; k >= 1; --k) list.push_back(k > 1 ? share : total - share * (n - 1));
    return list;
}

// With no opponent left, 6 own fighters give three stars, 3 to 5 give two, 1 or 2 give one. If
// both sides are gone the result is 0.
int PartnerArenaLogic::stars(int ownLeft, int opponentsLeft) {
    if (opponentsLeft > 0) return 0;
    if (ownLeft >= kSlots) return 3;
    if (ownLeft >= 3) return 2;
    return ownLeft >= 1 ? 1 : 0;
}

// The fraction of a second is dropped: 125.7 is split into 2 minutes and 5 seconds.
std::string PartnerArenaLogic::clockText(double seconds) {
    const int minutes = toInt(std::floor(seconds / 60));
    const int rest = toInt(seconds - 60.0 * minutes);
    return Util::formatNumToString(minutes) + " : " + Util::formatNumToString(rest);
}

void PartnerArenaLogic::loadStep(const Value& stageObj) {
    if (stageObj.opt("warID") != Value(kStage)) {
        // Loading another stage is the clean-up point for the last fight. The tween is cancelled
        // before its cover is disposed, so it no longer acts on a dead object, and clearing the
        // load flag allows the next visit to the arena.
        result = nullptr;
        if (ui) Util::disposeDisplay(std::exchange(ui, nullptr));
        Tween::cancel(coverTween_);
        if (cover_) Util::disposeDisplay(std::exchange(cover_, nullptr));
        store()->saveToSql(kLoadKey, false, false);
        return;
    }
    const auto role = RoleInfo::getInstance();
    // Asked only while the score is unknown. The receiver is static, and the reply may come
    // before, during or after the fight; takeScore and showResult handle each order.
    if (std::isnan(score)) {
        GameConnect::getInstance()->send(Value::record({{"type", "getRank"},
                                                        {"name", std::string(kStage)},
                                                        {"roleId", role->roleId()},
                                                        {"forceSendToServer", true}}),
                                         Function(&C::takeScore));
    }
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad("伙伴竞技场战斗", "ui");
    assets->addLoad(kCoinLib, "other");
    if (store()->readFromSql(kLoadKey).truthy()) {
        // Loaded a second time without another stage between: back to the hall before anything is placed.
        ShowCurrScriptLogic::getInstance()->parse(std::string(kHall));
        return;
    }
    // Set only after the check above, so the first load passes and a second one in a row is sent
    // back.
    store()->saveToSql(kLoadKey, true, false);

    const Value opponent = store()->readFromSql(kOpponentKey);
    // Queues the models that placeOpponents and placeTeam look up later with getLibObj. A slot
    // without a monster row or a model is passed over here and dealt with at placement.
    for (int slot = 1; slot <= kSlots; ++slot) {
        const Value member = opponent.opt(Key("fd_" + std::to_string(slot)));
        const Value row = role->getMosterData(member.opt("id").str());
        if (row.opt("model").isPresent()) assets->addLoad(row["model"].str(), "person");
    }
    for (const auto& [slot, entry] : role->getTeam(kStage).entries()) {
        const Value soul = role->getSoul(entry.opt("id").str());
        const Value row = role->getMosterData(soul.opt("id").str());
        if (row.opt("model").isPresent()) assets->addLoad(row["model"].str(), "person");
    }
}

// Only the first reply sets the score; a later one cannot overwrite points added since. With a
// reply of 40 and 6 points pending, the score becomes 46, pendingJf returns to 0 and the sum is
// sent.
void PartnerArenaLogic::takeScore(const Value& reply) {
    // A reply without a score counts as a score of 0, so that no unknown score is ever sent.
    if (std::isnan(score)) score = reply.opt("score").isPresent() ? reply["score"].toNumber() : 0;
    // A score field that does not convert to a number leaves NaN, which would otherwise keep the
    // score unknown and spread through later sums.
    if (std::isnan(score)) score = 0;
    if (pendingJf != 0) {
        score += std::exchange(pendingJf, 0);
        getInstance()->sendRank();
    }
}

void PartnerArenaLogic::stageStart() {
    const auto stages = ShowStageLogic::instance;
    const auto world = ZWorld::instance;
    if (!stages || !world || stages->stageObj.opt("sceneID") != Value(kStage)) return;

    MissionLogic::getInstance()->addMission("竞技场领奖");
    const Value lib = ZAssetManager::getInstance()->getLibObj("伙伴竞技场战斗");
    if (lib.isPresent()) {
        ui = make<ZUI>(lib);
        // A clip starts untouchable, and the pause button must take a tap.
        ui->setTouchable(true);
        Util::root()->addChild(ui);
        ui->onClick("暂停_btn_弹动", bind(&C::pauseClick));
    }
    // The state of the last fight is reset before any fighter joins, because joinHandle adds to
    // panels_ and a left-over isShowResult would keep the end check from starting.
    fightTime = fightMaxTime;
    writeClock();
    isShowResult = false;
    result = nullptr;
    panels_.clear();
    followed = nullptr;

    Value opponent;
    try {
        // Registered before the teams are placed, so that the fighters added below can reach
        // joinHandle.
        world->addEventListener(ZWorld::EVENT_ADD_PERSON, bind(&C::joinHandle));
        Util::_currUIType = std::string("4");
        world->gotoCamera(Value("1"), nullptr);
        // The fight is this director's to end: the stage flow, which ends a fight stage once its waves are
        // beaten, waits while the camera is held.
        world->setStoryLockCamera(true);
        // The player's own hero is taken off the stage; only partners fight here.
        if (const auto hero = RoleInfo::getInstance()->user()) Util::disposeDisplay(hero);
        rybShares.clear();
        jfShares.clear();
        opponent = store()->readFromSql(kOpponentKey);
        // The choice is used up on reading. Starting the stage again without a new choice finds no
        // opponent and goes back to the hall, before the hold and the opening timer are set.
        store()->saveToSql(kOpponentKey, Value());
        if (!opponent.isRecord() || opponent.size() == 0) {
            backToHall();
            return;
        }
        const double centre = centreOf(world);
        world->cameraMoveToP(centre, kNaN, 1);
        placeOpponents(opponent, centre);
        placeTeam(centre);
    } catch (const std::exception& error) {
        // A failed placement is logged and the flow goes on: the hold is still set below, and the
        // opening still leads to fightStart, which releases it.
        Log::debug(std::string("PartnerArenaLogic:") + error.what(), Log::ERROR);
    }
    StoryLogic::getInstance()->addHold(Value(this));
    // Starts the opening chain: openingZoomOut, openingZoomFin, openingMoveFin, fightStart. Each
    // step is reached only from the one before it, so the AIs and the clock wait for the whole
    // chain.
    Timer::setTimeout(Function([self = Ref<C>(this)] { self->openingZoomOut(); }), kOpeningDelayMs);
}

void PartnerArenaLogic::placeOpponents(const Value& opponent, double centre) {
    const auto world = ZWorld::instance;
    const auto role = RoleInfo::getInstance();
    const auto assets = ZAssetManager::getInstance();
    int placed = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const Value member = opponent.opt(Key("fd_" + std::to_string(slot)));
        if (!member.isRecord()) continue;
        const std::string id = member.opt("id").str();
        const Value row = role->getMosterData(id);
        const std::string model = row.opt("model").str();
        // An unknown monster or a model that did not load is reported on the stage and skipped;
        // the other slots are still filled.
        if (!row.isRecord() || model.empty() || assets->getLibObj(model).isAbsent()) {
            std::string line = "异常ID:" + id;
            if (row.isRecord()) line += " 模型:“" + model + "”没有找到";
            Util::showErrToStage(line);
            continue;
        }
        member.set("model", model);
        // Coins, experience and gchance are zeroed, since the only rewards are the shares paid by
        // this class.
        member.set("coin", 0);
        member.set("exp", 0);
        member.set("gchance", 0);
        member.set("group", std::string(kOpponentSide));
        member.set("mosterType", "-1");
        const auto fighter = makeFighter(row).as<BasicPerson>();
        if (!fighter) continue;
        fighter->setFightData(member);
        fighter->name = row.opt("name").str();
        const Slot& place = kSlotPlaces[slot - 1];
        fighter->setX(centre + place.offset * Util::powerScale);
        fighter->turnLeft(true);
        world->addPerson(fighter, place.line);
        ++placed;
    }
    // Divided by the fighters really placed, not by the slots. With 3 placed and a total of 100
    // the list is 33, 33, 34, so skipped slots take nothing out of the total.
    rybShares = shares(opponent.opt("ryb").toInt(), placed);
    jfShares = shares(opponent.opt("addNum").toInt(), placed);
}

void PartnerArenaLogic::placeTeam(double centre) {
    const auto world = ZWorld::instance;
    const auto role = RoleInfo::getInstance();
    for (const auto& [key, entry] : role->getTeam(kStage).entries()) {
        const int slot = Value(key).toInt();
        if (slot < 1 || slot > kSlots) continue;
        // Each partner is placed in a guard of its own, so trouble with one is kept apart from the
        // rest. A return inside skips only that partner.
        guardQuietly([&] {
            const Value soul = role->getSoul(entry.opt("id").str());
            const Value row = role->getMosterData(soul.opt("id").str());
            if (!soul.isRecord() || !row.isRecord()) return;
            const auto fighter = makeFighter(row).as<BasicPerson>();
            if (!fighter) return;
            soul.set("model", row.opt("model"));
            // The stored hp is taken out before the data reaches the fighter, so the fight does
            // not start from that value.
            soul.remove("hp");
            fighter->setFightData(soul);
            fighter->name = row.opt("name").str();
            const Slot& place = kSlotPlaces[slot - 1];
            fighter->setX(centre - place.offset * Util::powerScale);
            fighter->turnRight(true);
            fighter->setGroup(std::string(kOwnSide));
            world->addPerson(fighter, place.line);
        });
    }
}

// Runs for projectiles and summons as well as team members, so the reward fields are zeroed again
// here for whatever joins during the fight.
void PartnerArenaLogic::joinHandle(const Event& event) {
    const auto fighter = event.data.as<ZGameSprite>();
    if (!fighter) return;
    if (const Value data = fighter->fightData(); data.isRecord()) {
        data.set("coin", 0);
        data.set("exp", 0);
        data.set("gchance", 0);
    }
    // Both events lead to the end check, so a fighter removed without dying is noticed too. They
    // are attached before the projectile test, while panels, boss bars and shadows are kept for
    // real fighters.
    fighter->addEventListener(ZGameClip::EVENT_DIE, bind(&C::dieHandle));
    fighter->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::dieHandle));
    if (fighter->prop_user) return;
    if (fighter->group() == kOwnSide) {
        if (Util::plugin("showSelfUI")) {
            // The panel arrives through a callback, so the fighter is captured now and stored
            // beside it; panelTouch uses the pair to find whom to follow.
            const Ref<ZGameSprite> member = fighter;
            guard("PartnerArenaLogic.panel:", [&] {
                Util::callPlugin("showSelfUI", Value(fighter),
                                 Function([self = Ref<C>(this), member](const Value& bar) {
                                     const auto panel = bar.as<DisplayObject>();
                                     if (!panel) return;
                                     self->panels_.emplace_back(panel, member);
                                     panel->addEventListener(TouchEvent::TOUCH, self->bind(&C::panelTouch));
                                 }));
            });
        }
        fighter->setShadowColor(kOwnShadow);
    } else {
        guardQuietly([&] { ZBossUI::getInstance()->show(Value(fighter)); });
        fighter->setShadowColor(kOpponentShadow);
        // A fighter that dies more than once pays for none of its deaths.
        const Value dieNum = fighter->mcObj().opt("property").opt("dieNum");
        // Summons pay nothing either, since the shares were counted from the placed opponents
        // alone.
        if (!fighter->create_user && (dieNum.isAbsent() || dieNum.toNumber() < 2)) {
            fighter->addEventListener(ZGameClip::EVENT_DIE,
                                      Function([self = Ref<C>(this)](const Event& died) {
                                          self->pay(died.target.as<ZGameSprite>());
                                      }));
        }
    }
    fighter->shadowWScale = kShadowWidth;
    guardQuietly([&] {
        fighter->setShadowT(ZAssetManager::getInstance()->getLibTexture(Value("effect"), "标识投影"));
    });
}

// The returned value refers to the same record as result, so what callers set on it is kept from
// one payment to the next and reaches the result screen.
Value PartnerArenaLogic::ensureResult() {
    if (!result.isRecord()) result = Value::record({{"ryb", 0}, {"jf", 0}, {"star", 0}, {"fightTime", 0}});
    return result;
}

// Takes one share from the end of each list. The two lists are independent, and an empty one pays
// nothing, so payments cannot exceed the totals.
void PartnerArenaLogic::pay(const Ref<ZGameSprite>& fighter) {
    const Value record = ensureResult();
    if (!rybShares.empty()) {
        const int coins = rybShares.back();
        rybShares.pop_back();
        record.set("ryb", record["ryb"].toInt() + coins);
        // Honour coins are credited at once. Score points are only gathered in the record and are
        // added to the score in showResult.
        RoleInfo::getInstance()->modifyExpendNum("荣誉币", coins);
        if (coins > 0 && fighter) {
            // Picks one of five coin pictures: a draw of 0.5 gives 1 + 2, hence 竞技币03.
            const std::string picture = "竞技币0" + std::to_string(1 + toInt(Util::getRandom() * 5));
            guardQuietly(
                [&] { ShowMoneyLogic::show(fighter, coins, fighter, std::string(kCoinLib), picture, 0, 2); });
        }
    }
    if (!jfShares.empty()) {
        const int points = jfShares.back();
        jfShares.pop_back();
        record.set("jf", record["jf"].toInt() + points);
        if (points > 0 && fighter) {
            guardQuietly(
                [&] { ShowMoneyLogic::show(fighter, points, fighter, std::string(kCoinLib), "积分", 0, 2); });
        }
    }
}

void PartnerArenaLogic::dieHandle(const Event& event) {
    if (const auto fighter = event.target.as<ZGameSprite>(); fighter && fighter == followed) chooseFollowed();
    endCheckLater();
}

void PartnerArenaLogic::endCheckLater() {
    if (isShowResult) return;
    // Every further death or removal restarts the wait. With deaths at 0 and 2 seconds the check
    // runs at 5 seconds, so effects of the last blow can still play out.
    if (endTimer_) ZSetTimeout::clearTimeout(endTimer_);
    endTimer_ = ZSetTimeout::setTimeout(Function([self = Ref<C>(this)] {
                                            self->endTimer_ = 0;
                                            self->endCheck();
                                        }),
                                        kEndWaitMs);
}

void PartnerArenaLogic::endCheck() {
    const auto world = ZWorld::instance;
    if (!world || isShowResult) return;
    bool own = false;
    bool other = false;
    // Summons count here, unlike in the star count of showResult: a side with a standing summon is
    // still in the fight.
    for (const auto& fighter : world->persons) {
        if (!isStanding(fighter)) continue;
        (fighter->group() == kOwnSide ? own : other) = true;
    }
    // While both sides stand nothing is scheduled; the next death or the end of the clock asks
    // again. If neither stands, own is false and the fight is announced as lost.
    if (own && other) return;
    guardQuietly([&] { StageFont::getInstance()->show(own ? "战斗胜利" : "战斗失败"); });
    ZSetTimeout::setTimeout(bind(&C::showResult), kResultDelayMs);
}

void PartnerArenaLogic::openingZoomOut() {
    const auto world = ZWorld::instance;
    if (!world) return;
    world->cameraMoveToTween(centreOf(world), kNaN, 0.1, 1000, "easeOut", bind(&C::openingZoomFin));
}

void PartnerArenaLogic::openingZoomFin() {
    // Holds the wide view for a second, then moves in to a point 500 units left of the centre, on
    // the own team's side.
    Timer::setTimeout(Function([self = Ref<C>(this)] {
                          const auto world = ZWorld::instance;
                          if (!world) return;
                          world->cameraMoveToTween(centreOf(world) - 500 * Util::powerScale, kNaN, 1, 1000,
                                                   "easeOut", self->bind(&C::openingMoveFin));
                      }),
                      kOpeningPauseMs);
}

void PartnerArenaLogic::openingMoveFin() {
    guardQuietly([] { StageFont::getInstance()->show("战斗开始", ""); });
    ZSetTimeout::setTimeout(bind(&C::fightStart), kStartDelayMs);
}

void PartnerArenaLogic::fightStart() {
    const auto world = ZWorld::instance;
    if (!world) return;
    // Releases the hold set in stageStart, before the AIs are started.
    StoryLogic::getInstance()->removeHold(Value(this));
    // Loops over a copy, because an AI that starts may add or remove fighters and so invalidate an
    // iterator into the live list.
    for (const auto& fighter : std::vector(world->persons)) {
        if (const auto ai = fighter ? fighter->getAi() : nullptr) ai->start();
    }
    if (world->cl) {
        world->cl->touchStart(world);
        world->cl->addEventListener(CameraLogic::EVENT_CAMERA_START_DRAG, bind(&C::dragHandle));
    }
    chooseFollowed();
    // The flag keeps the object from being added to the clock twice. The countdown begins only
    // here, so the opening costs no fight time.
    if (!isOnClock_) {
        isOnClock_ = true;
        AnimationClock::add(this);
    }
}

// Follows the strongest standing partner. The old target is released first, listeners included.
// Without the plugin every power is 0, the test for more than 0 fails and nobody is followed.
void PartnerArenaLogic::chooseFollowed() {
    const auto world = ZWorld::instance;
    if (!world) return;
    world->removeAllFollowCameraDisplay();
    if (followed) {
        followed->removeEventListener(ZGameClip::EVENT_DIE, bind(&C::followedGone));
        followed->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::followedGone));
    }
    followed = nullptr;
    double best = 0;
    for (const auto& fighter : world->persons) {
        if (!isStanding(fighter) || fighter->group() != kOwnSide || fighter->prop_user) continue;
        const double power =
            Util::plugin("getFightingCapacityByFightData")
                ? Util::callPlugin("getFightingCapacityByFightData", fighter->fightData()).toNumber()
                : 0;
        // Among equals the one nearest the end of the list.
        if (power > 0 && power >= best) {
            best = power;
            followed = fighter;
        }
    }
    if (!followed) return;
    followed->follow();
    // When the followed fighter dies or is removed, followedGone makes a new choice, so the camera
    // does not stay on it.
    followed->addEventListener(ZGameClip::EVENT_DIE, bind(&C::followedGone));
    followed->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::followedGone));
}

void PartnerArenaLogic::followedGone(const Event& /*event*/) {
    chooseFollowed();
}

// A drag hands the camera to the player; a tap on a status panel can bind it to a fighter again.
void PartnerArenaLogic::dragHandle() {
    if (followed) followed->stopFollow();
    followed = nullptr;
}

void PartnerArenaLogic::panelTouch(const Event& event) {
    const auto panel = event.currentTarget.as<DisplayObject>();
    const auto* touches = dynamic_cast<const TouchEvent*>(&event);
    if (!panel || !touches || !touches->getTouch(panel, TouchPhase::began)) return;
    for (const auto& [shown, member] : panels_) {
        // A tap on the panel of the fighter already followed, or of one no longer standing,
        // changes nothing.
        if (shown != panel || member == followed || !isStanding(member)) continue;
        if (const auto world = ZWorld::instance) {
            world->removeAllFollowCameraDisplay();
            world->setSrcCameraScale(1, 0.01);
        }
        followed = member;
        member->follow();
        member->addEventListener(ZGameClip::EVENT_DIE, bind(&C::followedGone));
        member->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::followedGone));
        return;
    }
}

void PartnerArenaLogic::advanceTime(double time) {
    // The step takes itself off the clock once the ui is gone or the result is out, so fightTime
    // stays as it was at that moment.
    if (!ui || ui->isDisposed() || isShowResult) {
        AnimationClock::remove(this);
        isOnClock_ = false;
        return;
    }
    fightTime -= time;
    if (fightTime <= 0) {
        // Clamped to 0, so a late frame cannot show a negative time or record more than 180
        // seconds.
        fightTime = 0;
        writeClock();
        AnimationClock::remove(this);
        isOnClock_ = false;
        stopAll();
        // If one side is already gone, endCheck announces it and showResult follows a second
        // later, with isShowResult still false here. The sides are therefore counted again below,
        // and only a fight with both standing is lost on time.
        endCheck();
        if (!isShowResult) {
            bool own = false;
            bool other = false;
            if (const auto world = ZWorld::instance) {
                for (const auto& fighter : world->persons) {
                    if (isStanding(fighter)) (fighter->group() == kOwnSide ? own : other) = true;
                }
            }
            if (own && other) {
                guardQuietly([] { StageFont::getInstance()->show("战斗失败", "时间到"); });
                showResult();
            }
        }
        return;
    }
    writeClock();
}

void PartnerArenaLogic::writeClock() {
    if (ui) ui->setChildText("时间_txt", clockText(fightTime));
}

void PartnerArenaLogic::stopAll() {
    const auto world = ZWorld::instance;
    if (!world) return;
    for (const auto& fighter : world->persons) {
        if (const auto ai = fighter ? fighter->getAi() : nullptr) ai->stop();
    }
}

void PartnerArenaLogic::showResult() {
    // Several paths lead here: delayed calls from endCheck, perhaps more than one, and the end of
    // the clock. The flag lets only the first one rate and count the fight.
    if (isShowResult) return;
    isShowResult = true;
    const auto world = ZWorld::instance;
    int own = 0;
    int other = 0;
    if (world) {
        for (const auto& fighter : world->persons) {
            if (!isStanding(fighter)) continue;
            if (const auto ai = fighter->getAi()) {
                ai->isAutoStart = false;
                ai->stop();
            }
            fighter->isNoDie = true;
            // Summons are stopped like the rest but earn no stars: three partners and two summons
            // left against nobody give own = 3, hence two stars.
            if (!isMember(fighter)) continue;
            (fighter->group() == kOwnSide ? own : other) += 1;
        }
    }
    const Value record = ensureResult();
    record.set("star", stars(own, other));
    // Time used, not time left: 45 seconds on the clock are recorded as 135.
    record.set("fightTime", fightMaxTime - fightTime);
    const auto data = store();
    if (record["star"].toInt() > 0) {
        const Value daily = data->getObject("PartnerArenaObj");
        // A win is added only to a daily record that already exists; none is created here.
        if (daily.isRecord()) {
            daily.set("winNum", daily.opt("winNum").toInt() + 1);
            data->saveObject("PartnerArenaObj", daily);
        }
    }
    const double jf = record["jf"].toNumber();
    if (std::isnan(score)) {
        // No reply has given the score yet: the points wait for it, and go up with it.
        pendingJf += jf;
    } else {
        // Points earned before a defeat count too, as jf does not depend on the stars.
        score += jf;
        sendRank();
    }
    data->saveObject("pfightNum", data->getObject("pfightNum").toInt() + 1);
    UIFightFin::getInstance()->show(bind(&C::resultFin), record);
}

// Sends the total score, not the gain of one fight, together with the full soul records of the
// team. An entry whose soul is not found is left out.
void PartnerArenaLogic::sendRank() {
    const auto role = RoleInfo::getInstance();
    // A role not named yet goes up with no name, never with its placeholder.
    std::string name = role->roleName();
    if (name.starts_with(Util::emptyName)) name.clear();
    const Value team = Value::record();
    for (const auto& [slot, entry] : role->getTeam(kStage).entries()) {
        const Value soul = role->getSoul(entry.opt("id").str());
        if (soul.isRecord()) team.set(slot, soul);
    }
    GameConnect::getInstance()->send(
        Value::record({{"type", "saveRank"},
                       {"name", std::string(kStage)},
                       {"roleId", role->roleId()},
                       {"score", score},
                       {"rankData", Value::record({{"name", name}, {"team", team}})},
                       {"forceSendToServer", true}}));
}

void PartnerArenaLogic::resultFin() {
    if (cover_) Util::disposeDisplay(cover_);
    // A black cover starts clear, waits a second and fades in for another before the hall is
    // called. It stays up over the stage change until loadStep removes it for the next stage.
    cover_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    cover_->setAlpha(0);
    Util::root()->addChild(cover_);
    Tween::cancel(coverTween_);
    coverTween_ = Tween::to(cover_, 1, {{"alpha", 1}}, {.delay = 1, .onComplete = bind(&C::coverFin)});
}

void PartnerArenaLogic::coverFin() {
    coverTween_ = nullptr;
    backToHall();
}

void PartnerArenaLogic::backToHall() {
    ShowCurrScriptLogic::getInstance()->parse(std::string(kHall));
}

// Prefers the pause plugin; without it each tap switches the pause on or off.
void PartnerArenaLogic::pauseClick() {
    if (Util::plugin("showZhanting")) {
        Util::callPlugin("showZhanting");
    } else {
        Util::pauseAll(!Util::isPauseing());
    }
}

}  // namespace quorin
