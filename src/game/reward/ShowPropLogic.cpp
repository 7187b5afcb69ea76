/*
 * Sorts the drops of an actor and keeps the resulting props until they are picked up. route
 * strikes from the given list what becomes an orb, lies loose or cannot be shown, and what remains
 * goes into one bag with the coins. Loose props appear later, when their library has loaded and
 * looseRet is called. Bags and loose props both enter propCatch, from which moveHandle takes them
 * as the hero walks, except for the skill type, which waits for pickByKey.
 */
#include "game/reward/ShowPropLogic.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/reward/RewardPieces.h"
#include "game/reward/ShowExpEffectLogic.h"
#include "game/reward/ZProp.h"
#include "game/role/RoleInfo.h"
#include "movie/ZGameClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ShowPropLogic;

constexpr int kEquipmentType = 2;
constexpr int kOrbType = 6;
constexpr int kAlwaysLooseType = 5;
constexpr std::string_view kFrameFolder = "ui";
constexpr std::string_view kPortraitPrefix = "头像_";
constexpr std::string_view kPortraitFolder = "head";
constexpr double kPortraitSize = 150;

const auto kMembers = defineClass<C, Object>("game.ShowPropLogic")
                          .staticFunction("getInstance", [] { return ShowPropLogic::getInstance(); })
                          .staticFunction("show", &C::show, {{}, {}, 0})
                          .staticFunction("check", &C::check)
                          .method("dispose", &C::dispose);

/// A count of 0, or none, counts as 1.
int countOf(const Value& record) {
    return std::max(1, record.opt("num").intOr(0));
}

/// The first of the keys that the row has.
Value firstOf(const Value& row, std::initializer_list<Key> keys) {
    for (const Key key : keys)
        if (row.opt(key).isPresent()) return row[key];
    return {};
}

Value equipmentRow(const Value& pid) {
    const auto role = RoleInfo::getInstance();
    // The equipment table is read on first need and kept in the role, so later lookups do not read
    // it again.
    if (role->wuqi().isAbsent())
        role->setWuqi(ZAssetManager::getInstance()->readJson(Util::tablePath(C::kEquipTable)));
    return role->wuqi().opt(pid.toKey());
}

/// The file name of an actor's library, without its extension.
std::string libraryFileName(const Ref<ZGameSprite>& zg) {
    const MaybeText name = ZAssetManager::getInstance()->getLibName(zg->libObj());
    const std::string file = name ? std::string(*name) : std::string();
    // "hero.zmc" gives "hero". A library without a name gives empty text.
    return file.ends_with(".zmc") ? file.substr(0, file.size() - 4) : file;
}

/// Where a prop leaves the actor: half its body above its feet.
Point launchPoint(const Ref<ZGameSprite>& zg, double bodyHeight) {
    // The callers measure the body differently: loose props pass the actor's current height, the
    // bag its waitHeight times scaleY. A height of 121 launches 60 above superY.
    return {zg->x(), zg->superY() - std::floor(bodyHeight / 2)};
}

}  // namespace

Ref<ShowPropLogic> ShowPropLogic::getInstance() {
    if (!instance) instance = make<ShowPropLogic>();
    return instance;
}

void ShowPropLogic::show(const Ref<ZGameSprite>& actor, const Value& propArr, int coin) {
    if (!actor || !actor->parent()) return;
    // Without a list of drops an empty one is routed, so the coins still get their bag.
    getInstance()->route(actor, propArr.isList() ? propArr : Value::list(), coin);
}

void ShowPropLogic::route(const Ref<ZGameSprite>& zg, const Value& arr, int coin) {
    const Value items = ZAssetManager::getInstance()->readJson(Util::tablePath(kItemTable));
    bool isQueued = false;
    // Walked from the end because routeOne may remove the record at its index: taking C out of A,
    // B, C leaves A and B in their places. The call stands to the left of ||, since on the right
    // it would be skipped once isQueued is true.
    for (int i = arr.size() - 1; i >= 0; --i) isQueued = routeOne(zg, arr, i, items) || isQueued;
    if (isQueued) ZAssetManager::getInstance()->loadStart();
    // The size is read after the routing. A lone orb drop with 0 coins leaves no bag, while the
    // same drop with 5 coins leaves a bag that holds only coins.
    if (arr.size() > 0 || coin != 0) makeBag(zg, arr, coin);
}

// Tells whether a load was queued, so that route knows to start the loader. A record still in the
// list afterwards belongs to the bag.
bool ShowPropLogic::routeOne(const Ref<ZGameSprite>& zg, const Value& arr, int index, const Value& items) {
    // This must be the list behind arr and not a copy, because route passes the same arr to the
    // bag after the removals.
    const auto list = arr.peek<List>();
    const Value record = list->at(index);
    const Value pid = record.opt("pid");

    // Equipment is looked up in its own table, not in items. A piece without a model is struck
    // from the list and not shown.
    if (record.opt("type") == kEquipmentType) {
        const Value row = equipmentRow(pid);
        if (row.opt("model").isAbsent()) {
            list->removeAt(index);
            return false;
        }
        return holdForBag(record, row);
    }
    // A soul fragment queues its portrait and the routing goes on, so that the records before it and the
    // coins still reach the bag.
    if (pid == kSoulFragment) {
        list->removeAt(index);
        queueSoulFragment(zg, record);
        return true;
    }

    const Value row = items.opt(pid.toKey());
    if (row.isAbsent()) {
        list->removeAt(index);
        return false;
    }
    if (row.opt("type") == kOrbType) {
        list->removeAt(index);
        const int orbs = countOf(record);
        // An exp of 0 makes show take the row and produce one orb, so a num of 3 needs three
        // calls.
        for (int i = 0; i < orbs; ++i) ShowExpEffectLogic::getInstance()->show(zg, 0, row);
        return false;
    }
    // A row without "model" can still lie loose if it has "fmodel", which is also preferred when
    // both are there. With neither the record is dropped.
    if (row.opt("type") == kAlwaysLooseType || row.opt("model").isAbsent() ||
        record.opt("showType").isAbsent()) {
        list->removeAt(index);
        const Value lib = firstOf(row, {"fmodel", "model"});
        if (lib.isAbsent()) return false;
        queueLoose(zg, row, record);
        return true;
    }
    return holdForBag(record, row);
}

bool ShowPropLogic::holdForBag(const Value& record, const Value& row) {
    // The record stays in the list and takes its table row along for the bag. Both callers have
    // checked that the row has a model, which the file name below needs.
    record.set("mo", row);
    // Loaded now, so that the bag's icons are ready when it opens.
    ZAssetManager::getInstance()->addLoad(row["model"].toText() + ".zmc", ZProp::kPropFolder);
    return true;
}

void ShowPropLogic::queueLoose(const Ref<ZGameSprite>& zg, const Value& row, const Value& record) {
    // The library arrives later, so the actor and its layer are stored now. The prop then lands in
    // the layer where the drop happened, even if the actor has changed lanes since.
    const Value carried = Value::record({{"row", row},
                                         {"record", record},
                                         {"tint", firstOf(row, {"fcolor", "color"})},
                                         {"zg", zg},
                                         {"layer", reward::laneLayer(*zg)}});
    const Value lib = firstOf(row, {"fmodel", "model"});
    ZAssetManager::getInstance()->addLoad(lib.toText() + ".zmc", ZProp::kPropFolder, bind(&C::looseRet),
                                          carried);
}

void ShowPropLogic::queueSoulFragment(const Ref<ZGameSprite>& zg, const Value& record) {
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(ZProp::kFrameLibrary, kFrameFolder);
    // No "row" is stored here, which makes looseRet show the record itself.
    const Value carried = Value::record({{"record", record}, {"zg", zg}, {"layer", reward::laneLayer(*zg)}});
    assets->addLoad(std::string(kPortraitPrefix) + libraryFileName(zg), kPortraitFolder, bind(&C::looseRet),
                    carried);
}

void ShowPropLogic::looseRet(const Value& lib, const Value& carried) {
    if (lib.isAbsent()) return;
    const Value record = carried["record"];
    const Value row = carried.opt("row");
    const Value shown = row.isPresent() ? row : record;
    const auto zg = carried["zg"].as<ZGameSprite>();
    const auto layer = carried["layer"].as<Sprite>();
    // The layer can be null, as laneLayer gives none outside a world.
    if (!zg || !layer) return;

    // The table row's num wins if it is not 0, then the record's, and the result is at least 1. A
    // row of 2 with a record of 3 gives 2 props, a row of 0 with a record of 3 gives 3, and
    // neither gives 1.
    const int count =
        std::max(1, shown.opt("num").intOr(0) != 0 ? shown["num"].toInt() : record.opt("num").intOr(0));
    Ref<ZProp> last;
    for (int i = 0; i < count; ++i) {
        const auto prop = make<ZProp>(lib);
        prop->obj = shown;
        if (carried.opt("tint").isPresent()) prop->setColor(Util::toColor(carried["tint"]));
        prop->setPosition(launchPoint(zg, zg->height()));
        prop->floor = zg->y();
        propCatch.push_back(prop);
        layer->addChild(prop);
        if (shown.opt("soulId").isPresent()) {
            prop->formatSoul(shown["soulId"].toText());
            prop->setWidth(kPortraitSize * Util::powerScale);
            prop->setHeight(kPortraitSize * Util::powerScale);
        }
        if (shown.opt("type").isPresent()) prop->type = shown["type"].toInt();
        // The pivot is in unscaled units, so the scale is divided out, by its absolute value
        // because a mirrored prop has a negative one. A width of 150 at a scaleX of 0.5 is 300
        // unscaled, which puts the pivot at 150, at the middle of the bottom edge. This has to
        // follow the portrait sizing above, which changes the scale.
        const double unscaledW = prop->scaleX() != 0 ? prop->width() / std::abs(prop->scaleX()) : 0;
        const double unscaledH = prop->scaleY() != 0 ? prop->height() / std::abs(prop->scaleY()) : 0;
        prop->setPivot(std::floor(unscaledW / 2), unscaledH);
        last = prop;
    }
    // The copies come from one row or record, so the last one's type speaks for them. Skill props
    // are taken by key and need no move listener.
    if (last && last->type != ZProp::kSkillType) listenToPlayer();
}

void ShowPropLogic::makeBag(const Ref<ZGameSprite>& zg, const Value& arr, int coin) {
    const auto bag = make<ZProp>(ZProp::kEffectLibrary, ZProp::kBagClip);
    bag->coin = coin;
    bag->zg = zg;
    // The bag gets the routed list, whose records carry their rows in "mo".
    bag->obj = arr;
    bag->setPosition(launchPoint(zg, zg->waitHeight() * zg->scaleY()));
    bag->floor = zg->y();
    propCatch.push_back(bag);
    // Outside a world there is no layer: the caller's guard reports it.
    reward::laneLayer(*zg)->addChild(bag);
    listenToPlayer();
}

void ShowPropLogic::listenToPlayer() {
    if (const auto user = reward::playerActor())
        user->addEventListener2(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveHandle));
}

void ShowPropLogic::moveHandle(const Event&) {
    const auto user = reward::playerActor();
    if (!user) return;
    const auto layer = reward::laneLayer(*user);
    bool isAllOpened = true;
    bool isElsewhere = false;
    // Walked by place, from the last, without a copy: this runs at every step of the hero.
    for (size_t i = propCatch.size(); i-- > 0;) {
        // check can run pick-up code that shortens propCatch, so the place may no longer exist.
        if (i >= propCatch.size()) continue;
        // A reference of its own keeps the prop alive while its entry is erased. The erasure goes
        // by prop and not by index, as places may have shifted during check.
        const Ref<ZProp> prop = propCatch[i];
        if (prop->type == ZProp::kSkillType) continue;
        // Props in another layer are passed over but keep the listener in place, for the hero may
        // still come to them.
        if (prop->parent() != layer) {
            isElsewhere = true;
            continue;
        }
        if (prop->check(user->x(), user->jumpY(), user)) {
            std::erase(propCatch, prop);
        } else {
            isAllOpened = false;
        }
    }
    // With one prop just taken and another in a different lane, isAllOpened is true but
    // isElsewhere holds the listener. Skill props affect neither flag.
    if (isAllOpened && !isElsewhere)
        user->removeEventListener2(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveHandle));
}

bool ShowPropLogic::check(const Ref<ZGameSprite>& actor) {
    if (!actor || actor != reward::playerActor()) return false;
    return getInstance()->pickByKey(actor);
}

bool ShowPropLogic::pickByKey(const Ref<ZGameSprite>& actor) {
    const auto layer = reward::laneLayer(*actor);
    // A copy, newest first, so that changes to propCatch during check do not disturb the loop. One
    // call takes at most one prop.
    const std::vector<Ref<ZProp>> walk(propCatch.rbegin(), propCatch.rend());
    for (const auto& prop : walk) {
        if (prop->type != ZProp::kSkillType || prop->parent() != layer) continue;
        if (!prop->check(actor->x(), actor->jumpY(), actor)) continue;
        std::erase(propCatch, prop);
        return true;
    }
    return false;
}

int ShowPropLogic::coinsInBags() const {
    int coins = 0;
    for (const auto& prop : propCatch) {
        // An opened bag no longer counts: with 10 coins in a closed bag and 5 in an opened one the
        // sum is 10.
        if (prop->isBag() && !prop->isOpened() && !prop->isDisposed()) coins += prop->coin;
    }
    return coins;
}

void ShowPropLogic::dispose() {
    // The list is emptied before the props are disposed, so code that runs during their disposal
    // finds none of them in it. The guard around each lets the rest be disposed when one fails.
    const std::vector<Ref<ZProp>> walk = std::exchange(propCatch, {});
    for (const auto& prop : walk) guardQuietly([&] { prop->dispose(); });
}

}  // namespace quorin
