/*
 * Sets up an arena fight scene, from queuing its assets to the host's opening words. Two callbacks
 * registered in construct do the work: colosseumCheck queues the models a contract fight needs,
 * and initFun branches by scene to the lobby or to enterFight. enterFight resets the fight state
 * and then picks one of two modes, a contract fight when the ArenaSoul tag holds a record,
 * otherwise the next round of a tier. The later steps of the fight test the same soul field, so it
 * has to be settled here before any of them runs.
 */
#include <cmath>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/talk/TalkBubble.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ArenaTable.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/StageHooks.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

using C = ColosseumHall;

// The strings are the names under which the members are exposed, so renaming a C++ member must
// leave them alone. The static instance goes through a lambda so that it is read at each access;
// at the time of this registration it may still be null.
const auto kClass = defineClass<C>("logic.arena.ColosseumHall")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .field("roundNum", &C::roundNum)
                        .field("arenaNum", &C::arenaNum)
                        .field("talkType", &C::talkType)
                        .field("currFO", &C::currFO)
                        .field("soul", &C::soul)
                        .field("isSkip", &C::isSkip)
                        .field("isFightInit", &C::isFightInit)
                        .field("isFightStart", &C::isFightStart)
                        .field("openStr", &C::openStr)
                        .field("mostarData", &C::mostarData)
                        .field("htb", &C::htb)
                        .method("talkNext", &C::talkNext)
                        .method("skipLogic", &C::skipLogic)
                        .method("userDie", &C::userDie);

constexpr std::string_view kLoadingLabel = "正在检测场景数据..";
constexpr std::string_view kSummoner = "召唤法师";
constexpr double kSummonerX = 13164;
constexpr double kHeroStartX = -100;
/// The skip button is offered only to a run that has not yet won this many rounds.
constexpr int kSkipRounds = 5;
constexpr double kDeathSoundVolume = 3;
// The loss is rounded up: a round worth 25 costs ceil(7.5) = 8, and one worth 1 still costs 1.
constexpr double kDeathReputationShare = 0.3;
/// How far down the host's height the tail of his bubble points, beside his head.
constexpr double kBubbleDrop = 0.3;

}  // namespace

Ref<ColosseumHall> ColosseumHall::instance;

Ref<ColosseumHall> ColosseumHall::getInstance() {
    if (!instance) instance = make<ColosseumHall>();
    return instance;
}

// The loading callback captures a Ref to the hall, which keeps it alive for as long as that
// callback is stored.
void ColosseumHall::construct() {
    GameUtil::addInitLoadFun(
        [self = Ref<ColosseumHall>(this)](const Value& stageObj) {
            guard("colosseumCheck:", [&] { self->colosseumCheck(stageObj); });
        },
        std::string(kLoadingLabel));
    GameUtil::addInitFun(bind(&ColosseumHall::initFun));
}

void ColosseumHall::colosseumCheck(const Value& stageObj) {
    // Names left from an earlier scene must not reach checkClearCatch, which disposes of the
    // library of each listed model that the coming rounds don't use.
    mosterCatch.clear();
    // The stage is told by warID here, whereas initFun tells it by sceneID.
    const Value war = stageObj.opt("warID");
    if (war == Value(kLobby)) return lobbyCheck();
    if (war != Value(kFightStage)) return;

    const Value contract = RoleInfo::getInstance()->getTagValue("ArenaSoul");
    if (!contract.isRecord()) return;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kSummoner, "person");
    // The contract monster's model is queued ahead of zhaohuan, which asks for a library with
    // getLibObj and gives up if there is none.
    const Value monster = RoleInfo::getInstance()->getMosterData(contract.opt("id").str());
    if (monster.opt("model").isPresent()) assets->addLoad(monster["model"].str(), "person");
}

void ColosseumHall::initFun() {
    // Cleared before the early returns, so that a scene of neither kind doesn't keep the lobby's
    // flag.
    isLobby_ = false;
    const auto stages = ShowStageLogic::instance;
    if (!stages || !ZWorld::instance) return;
    const Value scene = stages->stageObj.opt("sceneID");
    if (scene == Value(kLobby)) return lobbyInit();
    if (scene == Value(kFightStage)) enterFight();
}

// Registered by enterFight as the scene's clean-up. The host is disposed of, while for the near
// background just the reference is dropped and its fade cancelled.
void ColosseumHall::turnStage() {
    if (host) Util::disposeDisplay(std::exchange(host, nullptr));
    host = nullptr;
    nearBg = nullptr;
    Tween::cancel(bgTween_);
}

void ColosseumHall::userDie() {
    Util::playSound("失败", "竞技场", {.volume = kDeathSoundVolume});
    // The defeat sound plays in any case, but the penalty needs a round record with a positive
    // reputation. enterFight sets currFO to null, so a death before a round is chosen costs
    // nothing.
    if (!currFO.isRecord()) return;
    const double reputation = currFO.opt("reputation").toNumber();
    if (std::isnan(reputation) || reputation <= 0) return;
    arena::changeReputation(-toInt(std::ceil(reputation * kDeathReputationShare)));
}

void ColosseumHall::enterFight() {
    const auto world = ZWorld::instance;
    const auto role = RoleInfo::getInstance();
    const auto hero = role->user();
    // Callbacks of the fight test these flags before acting, so they are reset before anything new
    // is scheduled.
    isSkip = isLoading = isLoadMosterFin = isFightInit = isFightStart = false;
    isListeningJoins_ = false;
    currJO = nullptr;
    currFO = nullptr;
    zhaohuanMoster = nullptr;
    walkTimers_.clear();
    clearTimer_ = 0;
    Util::addTurnStageDispose(Value(bind(&ColosseumHall::turnStage)));
    nearBg = world->getAllChildByName("近距离背景");
    host = world->getAllChildByName("主持人").as<ZClip>();
    if (!host) Log::debug("ColosseumHall: the scene has no host clip \"主持人\"", Log::ERROR);
    // This hold on the story is given back in fightStart and taken again in fightFin.
    StoryLogic::getInstance()->addHold(Value(this));

    if (hero) {
        // He starts left of the world's zero, so the border check is switched off for him. The
        // camera lets go of him too, until startMove makes it follow him again.
        hero->setX(kHeroStartX * Util::powerScale);
        hero->isCheckWorldBorder = false;
        hero->setDefaultContralRun(true);
        world->removeFollowCameraDisplay(hero);
    }
    MissionLogic::getInstance()->removeMission(kFightStage);

    const Value contract = role->getTagValue("ArenaSoul");
    // Reduced to a record or null, since soul.isRecord() is what tells a contract fight from a
    // tier round in the later steps.
    soul = contract.isRecord() ? contract : Value(nullptr);
    std::string opening;
    if (soul.isRecord()) {
        const Value own = role->getSoul(soul.opt("id").str());
        if (own.opt("info").opt("status").toInt() == 1) {
            // Captured already: straight to the end of the contract fight.
            if (hero) {
                // He hasn't walked in on this path, so he is put at the middle of the world before
                // restart ends the contract.
                hero->follow(1, 0);
                hero->setX(toInt(world->contentWidth()) >> 1);
            }
            return restart();
        }
        enterContract(world, hero);
        opening = "欢迎大家来到契约竞技场";
    } else {
        // The tag counts the rounds won, which is also the zero-based index of the next one: with
        // 2 won, fightInit announces round 3 and checkClearCatch starts at index 2.
        roundNum = role->getTagValue("arenaRoundNum").toInt();
        // A stored tier of 0 or less counts as tier 1.
        arenaNum = std::max(1, role->getTagValue("arenaNum").toInt());
        currJO = arena::tier(arenaNum);
        hostLabel("左介绍", 1000);
        if (roundNum < kSkipRounds) Skip::getInstance()->show(bind(&ColosseumHall::skipLogic));
        opening = arena::pick(arena::commentary("开场语")).value_or("");
    }
    talkType = 0;
    cameraToHost(kNaN);
    openBubble(opening.empty() ? "有请我们的挑战者:“#this#”登场!" : opening);
    tapWait(5000, 1500);
}

void ColosseumHall::enterContract(const Ref<ZWorld>& world, const Ref<ZGameSprite>& /*hero*/) {
    const auto summoner = Util::newPerson(Value(kSummoner));
    if (!summoner) return;
    // zhaohuan finds the summoner in the world by this name, to place the monster beside him.
    summoner->name = std::string(kSummoner);
    summoner->setX(kSummonerX * Util::powerScale);
    summoner->turnLeft(true);
    if (const auto person = summoner.as<BasicPerson>()) {
        world->addPerson(person, 1);
    } else {
        world->addGameSprite(summoner, 1);
    }
}

void ColosseumHall::openBubble(std::string_view text) {
    if (htb) Util::disposeDisplay(htb);
    htb = make<TalkBubble>();
    const auto world = ZWorld::instance;
    if (host && world && host->parent()) {
        // Beside his head, where the tail of the bubble points: he stands high in the view, and a bubble over
        // his head would leave it. The bubble stands in the host's own layer, which the camera moves at a
        // pace of its own, so that it stays beside him as the view turns to him.
        const Ref<Sprite> layer(host->parent());
        const auto bounds = host->getBounds(layer);
        // Kept in tp because fightInit sinks the bubble from this point. With bounds at y 100 and
        // a height of 200, the tail points at y 160.
        tp = {bounds.right(), bounds.y + bounds.height * kBubbleDrop};
        htb->setPosition(tp.x, tp.y);
        layer->addChild(htb);
    }
    hostText(GameUtil::formatTalkContent(text));
}

}  // namespace quorin
