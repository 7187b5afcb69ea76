/*
 * Fills a stage's world with its NPCs and monsters and follows what happens to them later. The
 * records in initShowNPC and initShowMoster are the shared state: placing an actor stores it in
 * its record under "d", and name lookup, disposal, sprite change and waking by distance all go
 * through that key. Records whose model must still load go to loadInBackground, and
 * backgroundLoadRet sends each one back to placeNPC or placeMoster when its library arrives.
 * Deaths of monsters and cages end in markKilled, which notes the record's id in the current stage
 * info.
 */
#include <algorithm>

#include "game/Longzi.h"
#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/InitFormatNPC.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ShowStageLogic;

constexpr std::string_view kNotTalkable = "1";
/// Records without a place in the background queue come after those with one.
constexpr double kLastOrder = 1e9;

// Callers may pass either the name or the id. Where two records answer to the same text, the
// lookups below take the first that fits.
bool matches(const Value& record, std::string_view name) {
    return record.opt("name") == name || record.opt("id") == name;
}

bool isLoaded(const Value& model) {
    return model.isPresent() && ZAssetManager::getInstance()->getLibObj(model.str()).isPresent();
}

// Both the record's own flag and the global switch are needed. With Preload::enable off, a flagged
// NPC is placed at once like the others.
bool isDelayed(const Value& record) {
    return record.opt("delayLoad") == "1" && Preload::enable;
}

// "abc" becomes "abc.zmc", while a model that already contains ".zmc" passes unchanged.
std::string withZmc(std::string model) {
    if (!text::contains(model, ".zmc")) model += ".zmc";
    return model;
}

}  // namespace

// A record without a display is passed over, so an NPC that still waits for its model, or whose
// clip was disposed, is not found here. Use getNPCObject to reach such a record.
Value ShowStageLogic::getNPCByName(std::string_view name) {
    for (const Value& record : initShowNPC.items()) {
        const auto d = record.opt("d").as<DisplayObject>();
        if (d && matches(record, name)) return d;
    }
    return nullptr;
}

// Returns the record whether or not its actor exists. addFollower depends on this to fill in a
// missing "d".
Value ShowStageLogic::getNPCObject(std::string_view name) {
    for (const Value& record : initShowNPC.items()) {
        if (matches(record, name)) return record;
    }
    return nullptr;
}

// Registers a display that was made elsewhere. An earlier record under the same npcID is replaced,
// and the talk icon is checked only after the new record is stored.
void ShowStageLogic::addNPCObj(std::string_view npcID, const Value& d, const MaybeText& npcName) {
    const auto display = d.as<DisplayObject>();
    if (!display) return;
    if (npcName) display->name = *npcName;
    if (!initShowNPC.isRecord()) initShowNPC = Value::record();
    initShowNPC.set(npcID, Value::record({{"d", d}, {"id", npcID}, {"name", display->name}}));
    ShowTalkLogic::getInstance()->checkShowTalkIco({}, false);
}

// Only NPCs marked for delay can wait; an unmarked one goes straight to placeNPC even if its model
// is not loaded. Each record has its own guard instead of one around the whole loop.
void ShowStageLogic::placeNPCs() {
    Value waiting = Value::list();
    for (const Value& record : initShowNPC.items()) {
        if (isDelayed(record) && !isLoaded(record.opt("model"))) {
            waiting.push(record);
            continue;
        }
        guardQuietly([&] { placeNPC(record); });
    }
    loadInBackground(waiting);
}

// A record without "x" names a clip that the scene already contains, and one with "x" gets an
// actor made for it. If neither way yields a display, the record stays without one.
void ShowStageLogic::placeNPC(const Value& record) {
    if (!zw) return;

    Ref<DisplayObject> display;
    if (record.opt("x").isAbsent()) {
        // The NPC is drawn in the scene clip itself.
        const std::string model = record.opt("model").str();
        // Model "abc" is searched for as "lib:abc_abc".
        const std::string name = fmt::format("lib:{}_{}", model, model);
        display = Util::findDisplayByName(zw, name);
        if (!display) {
            // A first miss is not final: the area clip is flushed and the search runs once more. A
            // second miss skips the NPC.
            Util::flushAreaClip(zw, name);
            display = Util::findDisplayByName(zw, name);
        }
    } else {
        // An actor that still has a parent is kept, so placing the same record again does not put
        // a second one beside it. One that was taken off the stage is replaced by a new actor.
        const auto kept = record.opt("d").as<DisplayObject>();
        display = kept && kept->parent()
                      ? kept
                      : InitFormatNPC::init(record, zw, record.opt("model").maybeText(), false);
    }
    if (display) setUpNPC(record, display);
}

// Shared by placeNPC and checkNpc, so the display may be newly made or have stood in the scene
// before. Disposal is watched only on a ZClip, and the sprite listeners need a ZGameSprite.
void ShowStageLogic::setUpNPC(const Value& record, const Ref<DisplayObject>& display) {
    record.set("d", display);
    const auto clip = display.as<ZClip>();
    if (clip) clip->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::npcDisposeHandle));

    const Value missions = record.opt("mission");
    if (missions.size() > 0) DisplayToWorldFloor::setMissionObj(display, missions[0]);
    const std::string name = record.opt("name").str();
    display->name = name.empty() ? record.opt("id").str() : name;

    // Only type "1" switches talking off; a record without a type is talkable.
    const bool isTalkable = record.opt("type") != kNotTalkable;
    if (isTalkable) zw->addTouchDisplay(display, bind(&C::npcTouchHandle));

    const auto actor = display.as<ZGameSprite>();
    if (!actor) return;
    // The record's shadow type wins over the stage's. With neither, the actor keeps the one it
    // has.
    const Value shadowType =
        record.opt("shadowType").isPresent() ? record["shadowType"] : stageObj.opt("shadowType");
    if (shadowType.isPresent()) actor->setShadowType(shadowType.toInt());
    // This return comes after the shadow is set, so that NPCs who cannot be talked to get their
    // shadow too.
    if (!isTalkable) return;
    actor->addEventListener(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, bind(&C::npcMoveHandle));
    actor->addEventListener(ZGameSprite::EVENT_TURN_GAME_SPRITE, bind(&C::npcTurnSpriteHandle));
}

bool ShowStageLogic::npcTouchHandle(const Ref<DisplayObject>& display) {
    ShowTalkLogic::getInstance()->startTalk(display);
    return true;
}

void ShowStageLogic::npcMoveHandle(const Event&) {
    ShowTalkLogic::getInstance()->checkShowTalkIco();
}

// Compares by identity and drops only "d". The record itself stays, so the NPC can still be found
// by getNPCObject and placed again.
void ShowStageLogic::npcDisposeHandle(const Event& event) {
    for (const Value& record : initShowNPC.items()) {
        if (record.opt("d").same(Value(event.target))) record.remove("d");
    }
}

// The event's target is the old sprite and its data the new one. The record and both listeners
// move to the new sprite, so that a further change is followed as well.
void ShowStageLogic::npcTurnSpriteHandle(const Event& event) {
    const auto old = event.target.as<ZGameSprite>();
    const auto next = event.data.as<ZGameSprite>();
    if (!old || !next) return;
    old->removeEventListener(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, bind(&C::npcMoveHandle));
    old->removeEventListener(ZGameSprite::EVENT_TURN_GAME_SPRITE, bind(&C::npcTurnSpriteHandle));
    for (const Value& record : initShowNPC.items()) {
        if (record.opt("d").same(Value(old))) record.set("d", next);
    }
    next->addEventListener(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, bind(&C::npcMoveHandle));
    next->addEventListener(ZGameSprite::EVENT_TURN_GAME_SPRITE, bind(&C::npcTurnSpriteHandle));
}

// Adopts characters that already stand in the world under a row's name, using the table rows of
// the current warID. Rows already in initShowNPC are skipped, so a repeated call does not add
// their listeners twice.
void ShowStageLogic::checkNpc() {
    if (!zw) return;
    const Value rows =
        ZAssetManager::getInstance()->getLibObj("chengzhenNPC.jobj").opt(parseObj.opt("warID").str());
    for (const auto& [key, row] : rows.entries()) {
        if (!row.isRecord() || initShowNPC.has(key)) continue;
        const auto standing = zw->getChildByGameSpriteName(row.opt("name").str());
        if (!standing) continue;
        // The two conditions work in opposite directions: a row is left out when "hcon" holds or
        // when "con" does not.
        if (GameUtil::checkCon(row.opt("hcon"), {}, false) || !GameUtil::checkCon(row.opt("con"))) continue;
        initShowNPC.set(key, row);
        setUpNPC(row, standing);
    }
}

// Unlike NPCs, a monster waits whenever its model is not loaded, with no flag needed. A record
// with no model counts as not loaded too, and loadInBackground then passes over it.
void ShowStageLogic::placeMonsters() {
    Value waiting = Value::list();
    for (const Value& record : initShowMoster.items()) {
        if (!isLoaded(record.opt("data").opt("model"))) {
            waiting.push(record);
            continue;
        }
        guardQuietly([&] { placeMoster(record); });
    }
    loadInBackground(waiting);
}

void ShowStageLogic::placeMoster(const Value& record) {
    if (!zw) return;
    // A missing, zero or negative "num" still gives one monster; 3 gives three.
    const int copies = std::max(1, record.opt("num").intOr(1));
    for (int copy = 0; copy < copies; ++copy) {
        const auto monster = InitFormatNPC::init(record, zw, record["data"].opt("model").maybeText(), true);
        if (!monster) continue;

        monster->setFightData(record["data"]);
        monster->obj = record;
        // The monster starts inactive, and wakeUpByDistance can switch it on once the hero is near
        // enough.
        monster->isActive = false;
        monster->addEventListener(ZGameSprite::EVENT_DIE, bind(&C::mosterDieHandle));
        record.set("d", monster);
        if (record.opt("action").isPresent()) monster->gotoPlayLabel(record["action"].str());
        // The range is scaled: "around" 300 at a powerScale of 1.5 gives 450.
        if (record.opt("around").isPresent())
            monster->autoActiveLen = record["around"].toNumber() * Util::powerScale;
        // Must follow setFightData, because a prisoner who joins the hero at once is enlisted with
        // the monster's fight data.
        cage(record, monster);
        if (const Value key = record.opt("activeCon"); key.isPresent()) hide(key.str(), monster);
    }
}

// Without "lzData" the monster stays free, and joins the hero if "isFollow" is set. With it, the
// monster is put into a Longzi built from the same record.
void ShowStageLogic::cage(const Value& record, const Ref<ZGameSprite>& monster) {
    const Value cageData = record.opt("lzData");
    if (cageData.isAbsent()) {
        if (!record.opt("isFollow").truthy()) return;
        // A prisoner without a cage joins the hero at once, and is not placed again.
        ShowCurrScriptLogic::getInstance()->addWarFollower(monster->fightData(), monster);
        monster->addEventListener(ZGameSprite::EVENT_DIE, bind(&C::followerDieHandle));
        markKilled(record);
        return;
    }
    const auto cage = InitFormatNPC::init(record, zw, cageData.opt("model").maybeText(), true).as<Longzi>();
    if (!cage) return;
    cage->addEventListener(ZGameSprite::EVENT_DIE, bind(&C::mosterDieHandle));
    cage->setFightData(cageData);
    // The cage carries the monster's record, so mosterDieHandle can read "isFollow" from it and
    // mark the right id when the cage is destroyed.
    cage->obj = record;
    cage->setDirection(monster->direction());
    cage->setPerson(monster);
}

// Monsters with the same condition key share one list and are revealed together. The plugin
// listener is set when a key's list is created.
void ShowStageLogic::hide(const std::string& key, const Ref<ZGameSprite>& monster) {
    if (!npcs_.activeConCatch.isRecord()) npcs_.activeConCatch = Value::record();
    if (!npcs_.activeConCatch.has(key)) {
        npcs_.activeConCatch.set(key, Value::list());
        Util::pluginObj.set("activeConListener", bind(&C::activeConListener));
    }
    npcs_.activeConCatch[key].push(monster);
    monster->setVisible(false);
    monster->stop();
}

// Reveals the whole group and then drops its key, so a second call for that key does nothing.
// Without a world the group is kept.
void ShowStageLogic::activeConListener(std::string_view conKey) {
    const Value hidden = npcs_.activeConCatch.opt(conKey);
    if (hidden.isAbsent() || !zw) return;
    for (const Value& item : hidden.items()) {
        const auto monster = item.as<ZGameSprite>();
        if (!monster) continue;
        monster->setVisible(true);
        monster->play();
        monster->setY(monster->line() == 1 ? zw->line1 : zw->line2);
        // A NaN initJumpY means that no start height was given, so the monster stands at 0.
        monster->setJumpY(std::isnan(monster->initJumpY) ? 0 : monster->initJumpY);
    }
    npcs_.activeConCatch.remove(conKey);
}

// Only the horizontal distance counts, and it must be strictly smaller than the range. With a
// range of 450 and a monster at x 1000, a hero at 550 leaves it asleep and one at 551 wakes it. A
// NaN range rules this way of waking out.
void ShowStageLogic::wakeUpByDistance() {
    if (!user || !initShowMoster.isList()) return;
    for (const Value& record : initShowMoster.items()) {
        const auto monster = record.opt("d").as<BasicPerson>();
        if (!monster || monster->isActive || std::isnan(monster->autoActiveLen)) continue;
        if (monster.as<Longzi>()) continue;
        if (std::abs(monster->x() - user->x()) < monster->autoActiveLen) monster->isActive = true;
    }
}

// Serves both monsters and cages. When a cage whose record has "isFollow" is destroyed, a prisoner
// still alive joins the hero; one who has died is not enlisted. The record is marked in either
// case.
void ShowStageLogic::mosterDieHandle(const Event& event) {
    const auto dead = event.target.as<ZGameSprite>();
    if (!dead) return;
    const Value record = dead->obj;
    const auto cage = dead.as<Longzi>();
    if (record.opt("isFollow").truthy() && cage) {
        const auto prisoner = cage->getPerson();
        if (prisoner && !prisoner->isDie) {
            ShowCurrScriptLogic::getInstance()->addWarFollower(prisoner->fightData(), prisoner);
            prisoner->addEventListener(ZGameSprite::EVENT_DIE, bind(&C::followerDieHandle));
        }
    }
    markKilled(record);
}

// A record without an id cannot be noted and is ignored. Marking the same id twice writes the same
// value again.
void ShowStageLogic::markKilled(const Value& record) {
    const Value stageInfo = ShowCurrScriptLogic::getInstance()->currGameStageInfo;
    if (!stageInfo.isRecord() || record.opt("id").isAbsent()) return;
    if (!stageInfo.opt("diePMoster").isRecord()) stageInfo.set("diePMoster", Value::record());
    stageInfo["diePMoster"].set(record["id"].str(), true);
}

void ShowStageLogic::loadInBackground(const Value& records) {
    if (records.size() == 0) return;
    // Orders 2, none and 1 load as 1, 2, none.
    const auto order = [](const Value& record) { return record.opt("delayOrder").numberOr(kLastOrder); };
    records.as<List>()->sort([&](const Value& a, const Value& b) { return order(a) < order(b); });

    const std::string folder = StageKinds::isHouse(uiType) ? "hperson" : "person";
    const auto assets = ZAssetManager::getInstance();
    for (const Value& record : records.items()) {
        const Value cageModel = record.opt("lzData").opt("model");
        // The cage gets no callback of its own. Placing hangs on the monster's model, which is
        // queued right after it.
        if (cageModel.isPresent())
            assets->addLoad(withZmc(cageModel.str()), folder, nullptr, nullptr, nullptr, "/res", false, 1);
        // Monsters keep their model under "data", NPCs at the top level.
        const Value model =
            record.opt("data").isPresent() ? record["data"].opt("model") : record.opt("model");
        if (model.isAbsent()) continue;
        assets->addLoad(withZmc(model.str()), folder, bind(&C::backgroundLoadRet), record, nullptr, "/res",
                        false, 1);
    }
    assets->loadStart();
}

// Looks for the very same record, not an equal one, so that a record from a stage already left
// does not count.
bool ShowStageLogic::isOfThisStage(const Value& record) const {
    for (const Value& own : initShowNPC.items()) {
        if (own.same(record)) return true;
    }
    for (const Value& own : initShowMoster.items()) {
        if (own.same(record)) return true;
    }
    return false;
}

// The answer may come after the stage has changed or its world is gone, and a failed load gives no
// library. In each of these cases the record is dropped.
void ShowStageLogic::backgroundLoadRet(const Value& lib, const Value& record) {
    if (lib.isAbsent() || !zw || zw->isDispose || !isOfThisStage(record)) return;
    guardQuietly([&] { record.opt("data").isPresent() ? placeMoster(record) : placeNPC(record); });
}

}  // namespace quorin
