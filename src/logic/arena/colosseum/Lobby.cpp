/*
 * Tells the player how the last bout ended, then keeps a free-for-all of computer-driven fighters
 * going on one lane of the hall. `lobbyCheck` draws the line-up into `mostarData` and queues its
 * models, so it has to run before `lobbyInit`, which starts no brawl from an empty list. The
 * world's add-person event leads to `lobbyJoin`, where a fighter gets its listeners. A death arms
 * `recreateTimer_`, and `delayCheckRecreate` then brings back missing records one at a time.
 */
#include <cmath>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ArenaTable.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

// Both the most records drawn for a line-up and the lane count at which refilling has nothing to
// do.
constexpr int kBrawlers = 4;
constexpr int kBrawlLane = 2;
constexpr double kLeftBound = 1222;
constexpr double kRightBound = 4011;
constexpr double kRefillMs = 3000;
constexpr int kGroupRange = 1000;
constexpr double kSoundShare = 0.05;
constexpr std::string_view kFallenTip = "你在竞技场上倒下了，被抬回了大厅。";
constexpr std::string_view kLeftTip = "你中途离开了竞技场，回到了大厅。";
/// Back in the hall with won rounds unpaid, after a fall, a retreat or a tier won: the counter pays.
constexpr std::string_view kUnpaidTip = "赢下的回合赏金还记着，找管理员点“打擂台”领。";
/// Around the tamed partner's name: where the partner is to be found, since the soul-stone book shows no
/// taming.
constexpr std::string_view kTamedTipStart = "“";
constexpr std::string_view kTamedTipEnd = "”已收服，去背包的契约之书点“出战”带它上阵。";
/// Long enough to be read over the hall coming to life: the bout's fee is gone with it.
constexpr double kHallTipMs = 4000;

// The bounds are in unscaled units. The scale is read at each call, since `Game` resets it
// whenever the screen is measured again.
double ps(double units) {
    return units * Util::powerScale;
}

/// Every fighter on the brawl lane, the dead ones still in the world's list among them.
std::vector<Ref<BasicPerson>> brawlers(const Ref<ZWorld>& world) {
    std::vector<Ref<BasicPerson>> lane;
    for (const auto& fighter : world->persons) {
        if (fighter && fighter->line() == kBrawlLane) lane.push_back(fighter);
    }
    return lane;
}

}  // namespace

void ColosseumHall::lobbyCheck() {
    mostarData = Value::list();
    if (lobbyIds_.isAbsent()) {
        const Value ids = Util::staticObj.opt("竞技场怪物");
        // `lobbyIds_` is still absent here, so the next call looks the entry up again.
        // `mostarData` is already emptied, which keeps `lobbyInit` from starting a brawl with an
        // old line-up.
        if (!ids.isPresent()) return;
        lobbyIds_ = Value::list();
        for (const std::string& id : text::split(ids.str(), ";")) {
            // A doubled or trailing separator makes no id: "a;;b;" gives a and b.
            if (!id.empty()) lobbyIds_.push(Value(id));
        }
    }
    Util::randomizeArray(lobbyIds_);
    const int size = lobbyIds_.size();
    // Position 0 of the shuffled list is never taken, so a list of four ids gives three monsters.
    const int n = size > kBrawlers ? kBrawlers : size - 1;
    const auto role = RoleInfo::getInstance();
    const auto assets = ZAssetManager::getInstance();
    // Six ids give n = 4, so positions 4 to 1 are read. A single id gives 0 and an empty list -1,
    // and the loop does not run.
    for (int i = n; i >= 1; --i) {
        const Value record = role->getMosterData(lobbyIds_[i].str());
        // A skipped record is not replaced by another id, so the line-up may be shorter than n.
        if (!record.isRecord() || record.opt("model").isAbsent()) continue;
        assets->addLoad(record["model"].str(), "person");
        mostarData.push(record);
    }
}

// The two flags are cleared as they are read, so a fall or a retreat is reported once, even when
// no brawl can start. The round count is only read: the unpaid tip returns until `arenaRoundNum`
// drops below 1.
void ColosseumHall::lobbyInit() {
    const bool hasFallenNow = std::exchange(hasFallen, false);
    const bool hasLeftNow = std::exchange(hasLeft, false);
    const bool isUnpaid = arena::tagInt("arenaRoundNum") >= 1;
    // A fall outranks a retreat, and both outrank a taming, whose name then stays in `tamedName`.
    if (hasFallenNow || hasLeftNow) {
        tellHall(hasFallenNow ? kFallenTip : kLeftTip);
        if (isUnpaid) tellHall(kUnpaidTip);
    } else if (!tamedName.empty()) {
        tellHall(std::string(kTamedTipStart) + std::exchange(tamedName, {}) + std::string(kTamedTipEnd));
    } else if (isUnpaid) {
        // Back from a tier won, whose host's closing words may have been tapped past.
        tellHall(kUnpaidTip);
    }
    const auto world = ZWorld::instance;
    if (!world || mostarData.size() == 0) return;
    // `lobbyJoin` turns fighters away while this is false, so it is set before the first one is
    // added.
    isLobby_ = true;
    recreateTimer_ = 0;
    // Held on over the whole opening batch and cleared after the loop, which is why `makeBrawler`
    // gets false there and leaves it alone.
    world->isJumpLine = true;
    world->noShake = true;
    world->isNotShowHitTip = true;
    world->noShowSoundWave = true;
    world->noShowMapEffect = true;
    world->addEventListener(ZWorld::EVENT_ADD_PERSON, bind(&ColosseumHall::lobbyJoin));
    // Starting places lie in the middle half of the world: with a width of 4000, half is 2000 and
    // x runs from 1000 to 3000.
    const double half = toInt(world->contentWidth()) >> 1;
    for (int i = mostarData.size() - 1; i >= 0; --i) {
        makeBrawler(mostarData[i], half * 0.5 + half * Util::getRandom(), false);
    }
    world->isJumpLine = false;
}

// The hall is built under the loading screen, which would take the most of the tip's time: it is told once
// the hall has come in.
void ColosseumHall::tellHall(std::string_view tip) {
    const auto switcher = ShowCurrScriptLogic::getInstance();
    if (switcher->isEffectFin) {
        Util::showTip(tip, kHallTipMs);
        return;
    }
    hallTips_.emplace_back(tip);
    // `lobbyInit` may queue two tips before the start event. Removing the listener first keeps it
    // registered once.
    switcher->removeEventListener(ShowCurrScriptLogic::EVENT_START, bind(&ColosseumHall::hallStartHandle));
    switcher->addEventListener(ShowCurrScriptLogic::EVENT_START, bind(&ColosseumHall::hallStartHandle));
}

void ColosseumHall::hallStartHandle(const Event&) {
    if (ShowCurrScriptLogic::instance) {
        ShowCurrScriptLogic::instance->removeEventListener(ShowCurrScriptLogic::EVENT_START,
                                                           bind(&ColosseumHall::hallStartHandle));
    }
    // The list is emptied before the tips are shown, so a later start event does not repeat them.
    for (const std::string& tip : std::exchange(hallTips_, {})) Util::showTip(tip, kHallTipMs);
}

// A record whose library or class cannot be had adds no fighter, and the caller is not told.
void ColosseumHall::makeBrawler(const Value& record, double x, bool isJumpLine) {
    const auto world = ZWorld::instance;
    if (!world) return;
    guard("ColosseumLobby:", [&] {
        const Value lib = ZAssetManager::getInstance()->getLibObj(record.opt("model").str());
        if (lib.isAbsent()) return;
        const auto fighter = Util::newPerson(lib, record.opt("mcName").str()).as<BasicPerson>();
        if (!fighter) return;
        fighter->name = record.opt("name").isPresent() ? record["name"].str() : record.opt("model").str();
        fighter->setFightData(record);
        fighter->setX(x);
        // Every brawler has a side of its own, so that they fight each other.
        fighter->setGroup(std::to_string(toInt(Util::getRandom() * kGroupRange)));
        if (const auto ai = fighter->getAi()) ai->start();
        if (isJumpLine) world->isJumpLine = true;
        world->addPerson(fighter, kBrawlLane);
        if (isJumpLine) world->isJumpLine = false;
    });
}

void ColosseumHall::lobbyJoin(const Event& event) {
    const auto fighter = event.data.as<BasicPerson>();
    // The world reports everyone who is added, the player's side included, and that side must not
    // get the brawl's settings.
    if (!isLobby_ || !fighter || fighter->group() == ZGameSprite::kPlayerGroup) return;
    fighter->noShowHPUI = true;
    fighter->noShowProp = true;
    if (const auto ai = fighter->getAi()) ai->isStoryStop = false;
    fighter->maxEffectScale = fighter->jScale();
    fighter->setVolumeScale(kSoundShare);
    fighter->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&ColosseumHall::lobbyHit));
    fighter->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&ColosseumHall::lobbyMove));
    fighter->addEventListener(ZGameClip::EVENT_DIE, bind(&ColosseumHall::lobbyDie));
}

void ColosseumHall::lobbyHit(const Event& event) {
    guard("ColosseumLobbyHit:", [&] {
        const auto target = event.target.as<ZGameSprite>();
        if (!target) return;
        const auto attacker = event.data.opt("gs").as<ZGameSprite>();
        // A missing attacker or a NaN scale counts as 1, since NaN would spread through any sum it
        // enters.
        const double scale = attacker && !std::isnan(attacker->numScale) ? attacker->numScale : 1;
        target->underAttackModifyHPLogic(attacker, event.data, scale);
    });
}

void ColosseumHall::lobbyMove(const Event& event) {
    const auto fighter = event.target.as<ZGameSprite>();
    if (!fighter || fighter->isDie || fighter->line() == 1) return;
    if (fighter->x() > ps(kRightBound)) {
        fighter->setX(ps(kRightBound));
    } else if (fighter->x() < ps(kLeftBound)) {
        fighter->setX(ps(kLeftBound));
    }
}

void ColosseumHall::lobbyDie(const Event& /*event*/) {
    // Each death starts the wait again, so several deaths within three seconds lead to one check
    // after the last.
    if (recreateTimer_) ZSetTimeout::clearTimeout(recreateTimer_);
    recreateTimer_ = ZSetTimeout::setTimeout(bind(&ColosseumHall::delayCheckRecreate), kRefillMs);
}

// Adds at most one fighter a pass. With four records and two on the lane, the first pass adds one
// and, as 4 - 2 is above 1, sets the timer again; the next counts three, adds the last and stops.
void ColosseumHall::delayCheckRecreate() {
    recreateTimer_ = 0;
    const auto world = ZWorld::instance;
    // The hall may have been left during the wait.
    if (!world || !isLobby_) return;
    const auto lane = brawlers(world);
    const int count = static_cast<int>(lane.size());
    if (count == kBrawlers) return;
    for (int i = mostarData.size() - 1; i >= 0; --i) {
        const Value record = mostarData[i];
        const bool isOnLane = std::ranges::any_of(lane, [&](const auto& f) { return f->mo.same(record); });
        if (isOnLane) continue;
        createMoster(record);
        break;
    }
    // `count` was taken before the addition, so a gap of 1 needs no further pass.
    if (kBrawlers - count > 1) {
        recreateTimer_ = ZSetTimeout::setTimeout(bind(&ColosseumHall::delayCheckRecreate), kRefillMs);
    }
}

void ColosseumHall::createMoster(const Value& record) {
    // Newcomers enter at either end of the lane, with the jump flag on just for their own adding.
    makeBrawler(record, Util::getRandom() < 0.5 ? ps(kLeftBound) : ps(kRightBound), true);
}

}  // namespace quorin
