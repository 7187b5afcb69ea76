/*
 * Brings partners onto the field and takes them off again, in two ways. For a throw, zhaohuan
 * checks the hero and the soul, and throwBall starts loading the library while the hero throws;
 * openBall goes on once both the library and the ball have arrived. For a changed fight bag,
 * checkSoulLoad has the unwanted partners dismissed, the missing ones loaded and then summoned
 * together. Both ways end in addZhaohuan, which needs the library to be loaded already. The
 * waiting state lies in Summoner, and clearing it is what makes late callbacks harmless to a newer
 * request.
 */
#include "game/role/Summoner.h"

#include <algorithm>
#include <utility>

#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kBallName = "召唤水晶球";
constexpr double kBallSpeed = 50;
constexpr double kBallFallSpeed = 10;
constexpr double kBallFlightMs = 500;

constexpr std::string_view kTauntLabel = "挑衅";
constexpr double kEntranceSeconds = 1;
/// The alpha and the scale from which a partner grows.
constexpr double kEntranceStart = 0.1;
constexpr double kSmokeScale = 1.5;
constexpr double kSmokeAlpha = 0.8;
/// In towns, a partner stands a little behind its summoner.
constexpr double kTownSetBack = 10;

bool isInFight() {
    return Util::uiType == "4" || Util::uiType == "5";
}

/// A copy, since disposing a fighter changes the world's list.
std::vector<Ref<BasicPerson>> fightersLastFirst() {
    if (!ZWorld::instance) return {};
    return {ZWorld::instance->persons.rbegin(), ZWorld::instance->persons.rend()};
}

/// With no id, that of any soul.
Ref<BasicPerson> fighterOf(std::string_view soulId) {
    // Most fighters of a world may have no soul, so an empty soulId never matches, not even when
    // any soul will do.
    for (const auto& fighter : fightersLastFirst()) {
        if (!fighter->soulId.empty() && (soulId.empty() || fighter->soulId == soulId)) return fighter;
    }
    return nullptr;
}

void faceLike(ZGameSprite& actor, const ZGameSprite& model) {
    model.gameDirection() == 1 ? actor.turnRight() : actor.turnLeft();
}

/// The entry's own values win over those of the monster row.
Value partnerFightData(const Value& soul, const Value& row, std::string_view group) {
    // Works on a deep copy, so that what the fight changes does not reach the stored entry.
    const Value data = soul.deepCopy();
    for (const auto& [column, value] : row.entries()) {
        if (data[column].isAbsent()) data.set(column, value);
    }
    // Set last, so that no column of the row can stand in for the soul's id or the summoner's
    // group.
    data.set("soulId", soul["id"]);
    data.set("group", group);
    return data;
}

// The lane follows from one comparison: a hero in lane 1 gives 2 and one in lane 2 gives 1, while
// a ball in lane 1 gives 1 and one in lane 2 gives 2.
void placeBeside(const Ref<BasicPerson>& partner, const ZGameSprite& summoner, bool isHero) {
    // Beside the hero it takes the other lane, and at a ball the ball's.
    ZWorld::instance->addPerson(partner, (summoner.line() == 1) == isHero ? 2 : 1);
    partner->setX(summoner.x());
    if (!isInFight()) partner->setY(summoner.y() - kTownSetBack * Util::powerScale);
    faceLike(*partner, summoner);
    ZWorld::instance->flushDepth();
}

// Sets the partner going, either at once or when the entrance tween ends; by then it may have been
// disposed, hence the first check. In towns it follows the hero and looks for no targets.
void zhaohuanComplete(const Ref<BasicPerson>& partner) {
    if (partner->isDisposed()) return;

    partner->setIsNoUnderAttack(false);
    partner->setIsCheckBorder(true);
    const auto ai = partner->getAi();
    if (!ai) return;

    if (!isInFight()) {
        ai->follow(RoleInfo::getInstance()->user());
        ai->setIsFindTarget(false);
    }
    ai->isAutoStart = true;
    ai->start();
}

void puffSmoke(const BasicPerson& partner) {
    if (!partner.parent() || !Util::getMcObject("effect", "变身烟")) return;

    const auto smoke = partner.parent()->addNew<ZClip>("effect", "变身烟");
    smoke->setScale(kSmokeScale);
    // Must come after setScale, which would undo it. The direction as a factor turns the smoke the
    // way the partner faces.
    smoke->setScaleX(kSmokeScale * partner.gameDirection());
    smoke->setAlpha(kSmokeAlpha);
    smoke->setX(partner.x());
    smoke->setY(partner.y());
    smoke->completeDispose = true;
    smoke->play();
}

// The partner cannot be hit while it grows; zhaohuanComplete lifts that again, so the tween has to
// end there.
void makeEntrance(const Ref<BasicPerson>& partner) {
    partner->setAlpha(kEntranceStart);
    partner->setScale(kEntranceStart);
    partner->setIsNoUnderAttack(true);
    if (partner->getIsExistLabel(kTauntLabel)) {
        partner->isHoleMovie = false;
        partner->gotoPlayLabel(std::string(kTauntLabel));
    }
    Tween::to(partner, kEntranceSeconds, {{"alpha", 1}, {"scale", 1}},
              {.transition = "easeOut", .onComplete = zhaohuanComplete, .onCompleteArgs = {partner}});
    puffSmoke(*partner);
}

/// `hand` is a point of the hero's clip.
void launchBall(const Ref<ZGameSprite>& hero, Point hand) {
    const auto ball = make<ZGameSprite>("effect", kBallName);
    ball->name = kBallName;
    ball->play();
    ball->prop_user = hero;
    ball->setGroup(hero->group());
    faceLike(*ball, *hero);
    ball->setIsCheckBorder(true);
    ball->isCheckWorldBorder = true;
    ball->setTouchable(false);
    ball->assignLine(hero->line());
    ball->setWorld(ZWorld::instance);
    ZWorld::instance->addProp(ball);

    // The hand's point is carried over into the coordinates of the hero's parent, where the ball
    // will live. The ball's y is the ground line of the hero, and the height goes into jumpY: a
    // hand at 220 over a hero at 300 gives -80.
    const Point start = hero->localTo(hero->parent(), hand);
    hero->parent()->addChild(ball);
    ball->setX(start.x);
    ball->setY(hero->y());
    ball->setJumpY(start.y - hero->y());
    ball->zml->xp = kBallSpeed * Util::powerScale;
    ball->fallFun(kBallFallSpeed, /*isCheckProp=*/false);
}

}  // namespace

// Returns null, with nothing placed, if the world, the hero, the soul, its row or its loaded
// library is missing, or if the partner is on the field already. In that case `zg` is left to the
// caller.
Ref<ZGameSprite> RoleInfo::addZhaohuan(std::string_view id, const Ref<ZGameSprite>& zg, bool isShowEffect,
                                       std::string_view mcName) {
    const Value soul = role::findLast(getSoulArr(), "id", id);
    if (!ZWorld::instance || !user_ || !soul || fighterOf(id)) return nullptr;
    const Value row = getMosterData(id);
    const Value lib = row ? ZAssetManager::getInstance()->getLibObj(row["model"].str()) : nullptr;
    const auto partner = lib ? Value(Util::newPerson(lib, mcName)).as<BasicPerson>() : nullptr;
    if (!partner) return nullptr;

    // The hold is given back in freeLibraries after the partner has been dismissed.
    if (Util::addHoldLib) Util::addHoldLib(lib);
    partner->setFightData(partnerFightData(soul, row, user_->group()));
    partner->soulId = id;
    partner->setShadowType(user_->shadowType());

    // With no `zg`, the partner appears beside the hero.
    const auto summoner = zg ? zg : user_;
    placeBeside(partner, *summoner, summoner == user_);
    partner->addEventListener2(ZGameSprite::EVENT_DIE, bind(&RoleInfo::zhaohuanDie));
    if (!isShowEffect) {
        zhaohuanComplete(partner);
        return partner;
    }
    makeEntrance(partner);
    // The ball goes last, because placeBeside reads its lane, place and direction.
    if (summoner != user_) summoner->dispose();
    return partner;
}

// True means that the throw has begun, not that the partner will appear. The hero must be free to
// throw: not hit, not flying and not in another movement.
bool RoleInfo::zhaohuan(std::string_view id) {
    if (!user_ || user_->isHoleMovie || user_->isUnderAttack() || user_->isXuanyuning || user_->isFly())
        return false;
    const Value row = getMosterData(id);
    if (!row) return false;

    // A soul that is not owned gets the same tip as a fallen one.
    if (const Value soul = getSoul(id); !soul || soul["isDie"]) {
        Util::showTip("<font color='#ff9999'>该队友已经阵亡，不能被召唤出来 :(</font>");
        return false;
    }
    summoner_->throwBall(id, row["model"].str());
    return true;
}

void RoleInfo::zhaohuanDie(const Event& e) {
    const auto fighter = Value(e.target).as<BasicPerson>();
    // A fighter whose dieNum is still above zero is not marked as dead.
    if (!fighter || fighter->mcObj().opt("property").opt("dieNum").toNumber() > 0) return;

    // The fight data of a partner that has gained a level no longer names its soul.
    const std::string id = fighter->fightData().opt("soulId").textOr(fighter->soulId);
    const Value soul = role::findLast(getSoulArr(), "id", id);
    if (!soul) return;

    // Not saved: a fall lasts only until the fight is left.
    soul.set("isDie", true);
    Util::saveSDK("召唤兽死亡", Value::record({{"id", id}}));
    guard("soulDieErr:", [&] { Util::callPlugin("soulDie", id); });
}

// The event goes out even without a world, and does not wait for newcomers that are still loading.
void RoleInfo::checkSoulLoad() {
    if (ZWorld::instance && !isDisposed()) summoner_->matchFightBag();
    announce(EVENT_SOUL_SWITCH);
}

// Gives the monster row of the soul that showIndex points to, not the soul's own entry.
Value RoleInfo::getCurrZhaohuanData() const {
    const Value soul = role::lookUp(getSoulArr(), soulObj.opt("showIndex"));
    return soul ? getMosterData(soul["id"].str()) : nullptr;
}

Ref<ZGameSprite> RoleInfo::getZhaohuanMoster() const {
    return fighterOf({});
}

Ref<ZGameSprite> RoleInfo::getWhoBP(const Value& who) const {
    return who.opt("id") ? fighterOf(who["id"].str()) : nullptr;
}

Summoner::Summoner(Ref<RoleInfo> role) : role_(std::move(role)) {}

Summoner::~Summoner() = default;

// Loads and timers may still call back afterwards. With throwId_ and addZhaohuanCatch_ empty, they
// stop before they touch role_, which is null by then.
void Summoner::dispose() {
    stopWatchingHero();
    throwId_.clear();
    isDisposeLib_.clear();
    addZhaohuanCatch_.clear();
    role_ = nullptr;
    Object::dispose();
}

void Summoner::throwBall(std::string_view id, std::string_view model) {
    stopWatchingHero();
    // The id and both flags are reset before the load starts, because libraryRet compares against
    // this id. The id also travels with the load and comes back with its answer.
    throwId_ = id;
    isLibraryLoaded_ = hasBallLanded_ = false;

    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(model, "person", bind(&Summoner::libraryRet), id);
    assets->loadStart();

    thrower_ = role_->user();
    thrower_->gotoPlayLabel("扔道具");
    // Another label means that the throw was cut short.
    thrower_->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&Summoner::releaseHandle));
    thrower_->addEventListener(ZClip::EVENT_POSITION, bind(&Summoner::releaseHandle));
}

// Clears thrower_ as it goes, so a second call does nothing. Both listeners go together, as either
// event ends the watch.
void Summoner::stopWatchingHero() {
    if (const auto hero = std::exchange(thrower_, nullptr)) {
        hero->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&Summoner::releaseHandle));
        hero->removeEventListener(ZClip::EVENT_POSITION, bind(&Summoner::releaseHandle));
    }
}

void Summoner::releaseHandle() {
    // Kept in a local, since stopWatchingHero empties thrower_.
    const auto hero = thrower_;
    stopWatchingHero();
    const Value hand = hero ? hero->getCurrPositionByName("坐标点_扔道具") : nullptr;
    // If the hero's clip shows no hand point at this moment, no ball is launched and no timer is
    // set.
    if (!hand || !hero->parent() || !ZWorld::instance) return;

    launchBall(hero, fromValue<Point>(hand));
    // The landing is a matter of time: the ball counts as landed after kBallFlightMs, wherever it
    // is.
    ZSetTimeout::setTimeout(bind(&Summoner::ballLanded), kBallFlightMs);
}

void Summoner::libraryRet(const Value& lib, const std::string& id) {
    // Drops the answer to an earlier throw: if "12" was thrown and then "15", the library of "12"
    // must not open the ball of "15".
    if (id != throwId_) return;

    isLibraryLoaded_ = lib.isPresent();
    openBall();
}

void Summoner::ballLanded() {
    hasBallLanded_ = true;
    openBall();
}

// Called from both sides; the first call finds the other flag unset and returns, and the second
// does the work. Taking throwId_ out as it is used keeps a ball from opening twice.
void Summoner::openBall() {
    if (!isLibraryLoaded_ || !hasBallLanded_ || throwId_.empty() || !ZWorld::instance) return;
    const auto ball = Value(ZWorld::instance->getChildByGameSpriteName(kBallName)).as<ZGameSprite>();
    if (!ball) return;

    // A ball that opens on nothing must not lie there and be taken for the next one.
    if (!role_->addZhaohuan(std::exchange(throwId_, {}), ball, true)) ball->dispose();
    role_->announce(RoleInfo::EVENT_DATA_CHANGE);
}

// With A and B in the bag and A and C on the field, C is dismissed, A stays because fighterOf
// finds it, and B is loaded. Fallen partners are not fetched.
void Summoner::matchFightBag() {
    dismissUnwanted();

    const auto assets = ZAssetManager::getInstance();
    // A change of the bag during a load replaces the list of those awaited.
    addZhaohuanCatch_.clear();
    for (const Value& slot : role_->getEquipItem().items()) {
        const std::string id = slot.opt("soulId").str();
        const Value soul = role::findLast(role_->getSoulArr(), "id", id);
        const Value row = soul && !soul["isDie"] && !fighterOf(id) ? role_->getMosterData(id) : nullptr;
        if (!row) continue;

        assets->addLoad(row["model"].str(), "person");
        addZhaohuanCatch_.push_back(id);
    }
    // With newcomers on the way, the old libraries are kept until they have arrived, as they may
    // use the same ones.
    addZhaohuanCatch_.empty() ? freeLibraries() : assets->loadQueue(bind(&Summoner::progressRet));
}

void Summoner::dismissUnwanted() {
    for (const auto& fighter : fightersLastFirst()) {
        const Value soul = role::findLast(role_->getSoulArr(), "id", fighter->soulId);
        // Fighters that belong to none of the souls, such as opponents, are left alone.
        if (!soul || role_->getIsEquipSoule(soul)) continue;

        isDisposeLib_.push_back(fighter->libObj());
        fighter->dispose();
    }
}

void Summoner::progressRet(double progress) {
    if (progress < 1) return;

    // The list is taken out before the loop, so a further report of full progress summons nobody.
    for (const std::string& id : std::exchange(addZhaohuanCatch_, {})) role_->addZhaohuan(id, nullptr, true);
    freeLibraries();
}

void Summoner::freeLibraries() {
    for (const Value& lib : std::exchange(isDisposeLib_, {})) {
        const auto usesIt = [&](const auto& fighter) { return fighter->libObj().same(lib); };
        // A library that some fighter still uses stays: if two partners share one and one of them
        // leaves, nothing is freed.
        if (!lib || std::ranges::any_of(fightersLastFirst(), usesIt)) continue;

        if (Util::removeHoldLib) Util::removeHoldLib(lib);
        ZAssetManager::getInstance()->disposeLib(lib);
    }
}

}  // namespace quorin
