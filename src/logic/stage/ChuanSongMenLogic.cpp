/*
 * Works out where the player can go from the current stage and carries the player there. `show`
 * takes the stage record, derives the end exits `lo` and `ro`, builds the portal list `csm`,
 * places the hero, preloads the likely next stage and then arms or freezes the exits. From then on
 * hero movement reaches `moveHandle`, which leaves through `outL` or `outR` once the hero is past
 * an end. A mission change rebuilds exits and portals without moving the hero, and a stage switch
 * clears them. The steps of `show` depend on one another, since each reads what the one before has
 * left in `lo`, `ro` and `csm`.
 */
#include "logic/stage/ChuanSongMenLogic.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "ui/ShowGoLogic.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

/// A distance that the stage record leaves out, in designer units.
constexpr double kDefaultDistance = 1000;

// The type is compared as text. It decides whether `out` may stand in for a missing exit, whether
// an exit already leads to a fight, and whether the hero may be placed by neighbouring
// battlefields.
bool isFightType(std::string_view uiType) {
    return uiType == "4" || uiType == "5";
}

/// A designer distance of the stage record in pixels: missing counts as 1000, negative by its size.
double distanceOf(const Value& stage, Key key) {
    const Value given = stage.opt(key);
    const double units =
        given.isAbsent() || std::isnan(given.toNumber()) ? kDefaultDistance : given.toNumber();
    // With a scale of 0.5, -200 gives 100 pixels and a missing distance gives 500. An explicit 0
    // stays 0.
    return std::abs(units) * Util::powerScale;
}

// Has the shape of a portal entry, so that an exit can be pushed into `csm` beside the portals.
Value exitTo(std::string_view areaid, const Value& arrive) {
    return Value::record({{"areaid", areaid}, {"arrive", arrive}});
}

// Without a `warID` to compare, nothing matches, so a player with no parent stage is never taken
// to have come through an exit.
bool leadsTo(const Value& exit, const MaybeText& warID) {
    return exit.isPresent() && warID && exit.opt("arrive").equalsText(*warID);
}

/// The scene clip's entrance side: "r" is the right end.
bool entersRight(const Value& property) {
    return property.isPresent() && property.opt("dp").equalsText("r");
}

/// The battlefield that follows the stage's own in the scene's list, or absent.
Value getNextStageObj(const Value& stage) {
    // The flag is tested before it is updated, so the row after the match is returned. In a list
    // A, B, C, stage B gives C, while stage C, or a stage not in the list, gives absent. Rows may
    // spell the id `warID` or `warid`.
    bool isFound = false;
    for (const Value& row : stage.opt("arr").items()) {
        if (isFound) return row;
        const Value id = row.opt("warID").isPresent() ? row["warID"] : row.opt("warid");
        isFound = id.isPresent() && id.equals(stage.opt("warID"));
    }
    return {};
}

// Writes into the stage record itself. `flushCSM` relies on that: it reads `outl` and `outr` back
// without deriving them from `out` again.
void setExit(const Value& stage, bool isRight, const Value& warID) {
    isRight ? stage.set("outr", warID) : stage.set("outl", warID);
}

}  // namespace

Ref<ChuanSongMenLogic> ChuanSongMenLogic::instance;

Ref<ChuanSongMenLogic> ChuanSongMenLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ChuanSongMenLogic::dispose() {
    Util::releaseInstance(instance, this);
    csm = nullptr;
    Object::dispose();
}

// The stage the player came from, which tells the way back from the way on. Empty when there is no
// parent stage.
MaybeText ChuanSongMenLogic::parentWarID() const {
    const Value parent = ShowStageLogic::getInstance()->parentStageObj;
    return parent.isPresent() ? parent.opt("warID").maybeText() : MaybeText();
}

Ref<ZGameSprite> ChuanSongMenLogic::user() const {
    return ShowStageLogic::getInstance()->user;
}

void ChuanSongMenLogic::show() {
    try {
        ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                             bind(&ChuanSongMenLogic::turnstageHandle));
        GameUtil::addHoldStateChangeListener(bind(&ChuanSongMenLogic::holdChangeHandle));
        MissionLogic::getInstance()->addEventListener(MissionLogic::EVENT_MISSION_MODIFY,
                                                      bind(&ChuanSongMenLogic::flushCSM));
        holdChangeHandle();

        disableAreas();
        stageObj = ShowStageLogic::getInstance()->stageObj;
        // `exitsFromOut` and `buildList` only assign the exits they find, so those of the previous
        // stage have to be dropped first.
        lo = nullptr;
        ro = nullptr;
        exitsFromOut();
        buildList();
        const MaybeText parent = parentWarID();
        // Also pushes `lo` and `ro` into `csm`, which `checkPreload` counts next. Swapping the two
        // calls would hide the end exits from the preload.
        placeUser(parent);
        checkPreload(parent);
        // Repeats the current state for the new exits. `isstop` is true at first, and becomes
        // false through `start` or a stage switch.
        isstop ? stop() : start();
    } catch (const std::exception& error) {
        const std::string line = std::string("程序出错误了哇！:") + error.what();
        Log::debug(line, Severity::Error);
        Util::showErrToStage(line);
    }
}

void ChuanSongMenLogic::disableAreas() {
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;
    for (const Value& borders : world->areaBorders) {
        for (const auto& [name, records] : borders.entries()) {
            // The names are matched by a part, so a numbered name such as 传送门1 counts as well.
            const bool isHitArea = text::contains(name.view(), "挨打");
            const bool isPortal = text::contains(name.view(), "传送门");
            if (!isHitArea && !isPortal) continue;
            for (const Value& area : records.items()) {
                area.set("disable", true);
                // The scene layer switches a hit area on again once it comes into view.
                if (isHitArea) area.set("autoEnable", true);
            }
        }
    }
}

void ChuanSongMenLogic::exitsFromOut() {
    const Ref<ZWorld> world = ZWorld::instance;
    const Value property = world ? world->mcObj.opt("property") : Value();
    const Value out = stageObj.opt("out");
    const Value arr = stageObj.opt("arr");
    // A stage with no battlefields of its own leads out where the player came in: with `dp` "r"
    // and `out` "12", `outr` becomes "12". An `outr` given in the record is overwritten.
    if ((!arr.isList() || arr.size() == 0) && out.isPresent()) {
        setExit(stageObj, entersRight(property), out);
    }
    const bool hasExit = stageObj.opt("outl").isPresent() || stageObj.opt("outr").isPresent();
    // With battlefields in `arr`, `out` serves only as a fallback, when neither end has an exit
    // and the stage isn't of a fight type.
    if (!hasExit && out.isPresent() && !isFightType(stageObj.opt("uiType").str())) {
        setExit(stageObj, entersRight(property), out);
    }
    // These may still be replaced by an end entry of the `csm` rows in `buildList`.
    if (stageObj.opt("outl").isPresent()) lo = exitTo(kLeftExit, stageObj["outl"]);
    if (stageObj.opt("outr").isPresent()) ro = exitTo(kRightExit, stageObj["outr"]);
}

Value ChuanSongMenLogic::areasOf(std::string_view name) const {
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return nullptr;
    for (const Value& borders : world->areaBorders) {
        const Value records = borders.opt(name);
        if (records.isList() && records.size() > 0) return records;
    }
    return nullptr;
}

void ChuanSongMenLogic::buildList() {
    const Value rows = stageObj.opt("csm");
    if (rows.isAbsent()) {
        // No rows were designed, so the list starts empty and holds at most the one portal that
        // `autoCreateNext` adds. Rows that exist but all fail their conditions don't lead here.
        csm = Value::list();
        autoCreateNext(parentWarID());
        return;
    }
    // The list is cut down and annotated below. Working on a copy keeps the designers' rows whole,
    // so that `flushCSM` can test them again when a mission changes.
    csm = Util::clone(rows);
    List& list = *csm.peek<List>();
    // Runs backwards, so that removing an entry doesn't shift those still to be visited. If
    // several entries name the same end, the one nearest the front of the list wins.
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value entry = list.at(i);
        if (!GameUtil::checkCon(entry.opt("con"))) {
            list.removeAt(i);
            continue;
        }
        const std::string areaid = entry.opt("areaid").str();
        // The end exits are held in `lo` and `ro`, not in the list. `placeUser` and `flushCSM`
        // push them back, so an entry left here would appear twice.
        if (areaid == kLeftExit) {
            lo = entry;
            list.removeAt(i);
        } else if (areaid == kRightExit) {
            ro = entry;
            list.removeAt(i);
        } else {
            entry.set("obj", areasOf(areaid));
        }
    }
}

void ChuanSongMenLogic::autoCreateNext(const MaybeText& parentWarID) {
    const auto leadsToFight = [&](const Value& exit) {
        // The way back to the parent doesn't count as a way on, even if a fight lies there.
        if (exit.isAbsent() || leadsTo(exit, parentWarID)) return false;
        const Value scene = ShowCurrScriptLogic::getSceneObjByWarID(exit.opt("arrive").maybeText());
        return scene.isPresent() && isFightType(scene.opt("uiType").str());
    };
    // The designers have already given a way on to a fight, so none is invented.
    if (leadsToFight(lo) || leadsToFight(ro)) return;

    const Value next = getNextStageObj(stageObj);
    if (next.isAbsent()) return;
    const Value nextWarID = next.opt("warID").isPresent() ? next["warID"] : next.opt("warid");

    // Portal area names, the border groups searched from the last.
    MaybeText firstPortal;
    const Ref<ZWorld> world = ZWorld::instance;
    if (world) {
        // One portal name is enough: the search ends at the first match, and the null or found
        // state of `firstPortal` stops both loops.
        for (auto group = world->areaBorders.rbegin(); group != world->areaBorders.rend() && !firstPortal;
             ++group) {
            for (const auto& [name, records] : group->entries()) {
                if (!text::contains(name.view(), "传送门")) continue;
                firstPortal = std::string(name.view());
                break;
            }
        }
    }
    // A portal drawn in the scene takes precedence over the ends of the world, which are then left
    // as they are.
    if (firstPortal) {
        csm.push(
            Value::record({{"areaid", *firstPortal}, {"arrive", nextWarID}, {"obj", areasOf(*firstPortal)}}));
        return;
    }
    const bool isRight = world && entersRight(world->mcObj.opt("property"));
    if (lo.isAbsent() && ro.isAbsent()) {
        // The way on lies at the far end from the entrance.
        isRight ? (lo = exitTo(kLeftExit, nextWarID)) : (ro = exitTo(kRightExit, nextWarID));
    } else if (lo.isAbsent()) {
        // One end is already in use, so the way on takes the other. When both are taken, nothing
        // is added.
        lo = exitTo(kLeftExit, nextWarID);
    } else if (ro.isAbsent()) {
        ro = exitTo(kRightExit, nextWarID);
    }
}

bool ChuanSongMenLogic::placeByExit(const Value& exit, bool isLeft) {
    const Ref<ZWorld> world = ZWorld::instance;
    const Ref<ZGameSprite> hero = user();
    if (!world || !hero || exit.isAbsent()) return false;
    if (isLeft) {
        // The hero stands a little inside the end and looks into the stage. On the right the
        // distance is taken off the width: 3000 pixels with no `rp` and a scale of 1 puts the hero
        // at 2000.
        hero->setX(distanceOf(stageObj, "lp"));
        hero->turnRight(true);
    } else {
        hero->setX(world->contentWidth() - distanceOf(stageObj, "rp"));
        hero->turnLeft(true);
    }
    world->cameraMoveToP(hero->x());
    return true;
}

bool ChuanSongMenLogic::placeAtArea(std::string_view name) {
    const Ref<ZWorld> world = ZWorld::instance;
    const Ref<ZGameSprite> hero = user();
    if (!world || !hero) return false;
    const Value point = world->getBgAreaPoint(name);
    // False tells `placeUser` that the scene has no such area, so that it can try the next way of
    // placing the hero.
    if (point.isAbsent()) return false;
    // The area's centre, measured in the actors' layer.
    const Point global{point["x"].toNumber(), point["y"].toNumber()};
    const Point local = world->mosterSp ? world->mosterSp->globalToLocal(global) : global;
    hero->setX(local.x);
    world->cameraMoveToP(hero->x());
    return true;
}

// Tries the places from the most to the least certain: the saved position, the end exit leading
// back to the parent, the area of a portal leading back, an exit to a neighbouring battlefield,
// and last the entrance side of the scene.
void ChuanSongMenLogic::placeUser(const MaybeText& parent) {
    const Ref<ZWorld> world = ZWorld::instance;
    const Ref<ZGameSprite> hero = user();
    if (!world || !hero) return;

    // A fight that comes back where it was left.
    const Value saved = ParseMosterLogic::fightInfo.opt("minfo").opt("user");
    bool isPlaced = false;
    if (saved.opt("x").isPresent() && !std::isnan(saved["x"].toNumber())) {
        // The saved position is in designer units, so 300 at a scale of 0.5 becomes 150 pixels.
        hero->setX(saved["x"].toNumber() * Util::powerScale);
        if (saved.opt("line").isPresent()) hero->setLine(saved["line"].toInt());
        // A revive on a pit's rim faces the hero away from the pit, once.
        if (saved.opt("faceLeft").isPresent()) {
            saved["faceLeft"].truthy() ? hero->turnLeft(true) : hero->turnRight(true);
            saved.remove("faceLeft");
        }
        world->cameraMoveToP(hero->x());
        isPlaced = true;
    }
    if (!isPlaced && leadsTo(lo, parent)) isPlaced = placeByExit(lo, true);
    // The exits are pushed even when the hero already has a place, since the list must be complete
    // for `checkPreload`. That is why the early return comes only after both.
    if (lo.isPresent()) csm.push(lo);
    if (!isPlaced && leadsTo(ro, parent)) isPlaced = placeByExit(ro, false);
    if (ro.isPresent()) csm.push(ro);
    if (isPlaced) return;

    // Starts as the parent's own id, so that an area named after it can be used when no entry
    // leads back. Otherwise it becomes the area name of the entry that does.
    MaybeText entrance = parent;
    for (const Value& entry : lastFirst(csm)) {
        if (!leadsTo(entry, parent)) continue;
        entrance = entry.opt("areaid").maybeText();
        break;
    }
    if (entrance && placeAtArea(*entrance)) return;

    const auto stages = ShowStageLogic::getInstance();
    const auto isWar = [&](const Value& id) {
        return id.isPresent() && stages->getStageObjById(id, stageObj.opt("arr")).isPresent();
    };
    // Reached when `entrance` gave no area. If it is still the parent's id and the parent is in
    // this stage's `arr`, the hero is put at a way to one of those battlefields: coming from "12"
    // with only an exit to "11", both in `arr`, the hero appears at the exit to "11".
    if (!isFightType(stageObj.opt("uiType").str()) && entrance && isWar(Value(*entrance))) {
        for (const Value& entry : lastFirst(csm)) {
            if (!isWar(entry.opt("arrive"))) continue;
            const std::string areaid = entry.opt("areaid").str();
            if (areaid == kLeftExit && placeByExit(entry, true)) return;
            if (areaid == kRightExit && placeByExit(entry, false)) return;
            if (areaid != kLeftExit && areaid != kRightExit && placeAtArea(areaid)) return;
        }
    }

    // The last resort needs no exit at all: the hero stands `p` inside the entrance side, and is
    // turned only when that is the right end.
    if (entersRight(world->mcObj.opt("property"))) {
        hero->setX(world->contentWidth() - distanceOf(stageObj, "p"));
        hero->turnLeft(true);
    } else {
        hero->setX(distanceOf(stageObj, "p"));
    }
    world->cameraMoveToP(hero->x());
}

void ChuanSongMenLogic::checkPreload(const MaybeText& parent) {
    if (!csm.isList()) return;
    const auto preload = Preload::getInstance();
    // A single way is loaded whatever it leads to. Of two, the one that doesn't lead back is
    // loaded: coming from "3" with ways to "3" and "5", that is "5". With more ways, or two and no
    // known parent, the choice is open and nothing is loaded.
    if (csm.size() == 1) {
        preload->loadWarID(csm[0].opt("arrive").str());
        return;
    }
    if (csm.size() != 2 || !parent) return;
    for (const Value& entry : lastFirst(csm)) {
        if (leadsTo(entry, parent)) continue;
        preload->loadWarID(entry.opt("arrive").str());
        return;
    }
}

void ChuanSongMenLogic::listenToMoves(bool on) {
    const Ref<ZGameSprite> hero = user();
    // The flag keeps repeated calls from adding the listener twice. Without a hero it stays as it
    // was, because nothing was added or removed.
    if (!hero || on == isListeningToMoves_) return;
    isListeningToMoves_ = on;
    if (on) {
        hero->addEventListener2(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER,
                                bind(&ChuanSongMenLogic::moveHandle));
    } else {
        hero->removeEventListener2(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER,
                                   bind(&ChuanSongMenLogic::moveHandle));
    }
}

void ChuanSongMenLogic::start() {
    isstop = false;
    if (!user()) return;
    ZFightUI::isStartTime = false;
    const Ref<ZWorld> world = ZWorld::instance;
    if (lo.isPresent() || ro.isPresent()) {
        listenToMoves(true);
        if (world) {
            // The border check is lifted just at an end that has an exit, because `moveHandle`
            // reacts only to a hero who has reached or passed that edge.
            world->isCheckLeftBorder = lo.isAbsent();
            world->isCheckRightBorder = ro.isAbsent();
        }
    } else {
        listenToMoves(false);
        if (world) {
            world->isCheckLeftBorder = true;
            world->isCheckRightBorder = true;
        }
    }
}

void ChuanSongMenLogic::stop() {
    ZFightUI::isStartTime = true;
    // Set before the hero is looked up, so that `outL` and `outR` are blocked even when there is
    // no hero.
    isstop = true;
    if (!user()) return;
    if (lo.isPresent() || ro.isPresent()) listenToMoves(false);
    if (const Ref<ZWorld> world = ZWorld::instance) {
        world->isCheckLeftBorder = true;
        world->isCheckRightBorder = true;
    }
    if (ShowGoLogic::instance) ShowGoLogic::instance->hiddenAll();
}

void ChuanSongMenLogic::moveHandle() {
    const Ref<ZWorld> world = ZWorld::instance;
    const Ref<ZGameSprite> hero = user();
    // A move is ignored while the camera is at a label or the loading screen exists, so that no
    // stage switch starts in the middle of either.
    if (!world || world->currCameraLabel().isPresent() || !hero || ZLoading::instance) return;
    if (GameUtil::checkIsHold()) {
        // During a hold the check is put off, not dropped. A hero already past the edge leaves
        // when the hold ends, without having to move again.
        GameUtil::addHoldStateChangeListener(bind(&ChuanSongMenLogic::moveHandle));
        return;
    }
    GameUtil::removeHoldStateChangeListener(bind(&ChuanSongMenLogic::moveHandle));
    // The left end counts from 0 itself, the right end only beyond `rightBorder`.
    if (hero->x() <= 0) {
        outL();
    } else if (hero->x() > world->rightBorder) {
        outR();
    }
}

void ChuanSongMenLogic::outL() {
    if (isstop || lo.isAbsent()) return;
    ShowCurrScriptLogic::getInstance()->parse({}, lo.opt("arrive").maybeText());
}

void ChuanSongMenLogic::outR() {
    if (isstop || ro.isAbsent()) return;
    ShowCurrScriptLogic::getInstance()->parse({}, ro.opt("arrive").maybeText());
}

void ChuanSongMenLogic::startByID(std::string_view id) {
    if (!csm.isList()) return;
    for (const Value& entry : csm.items()) {
        // Several entries may share an area name, and each match is marked. Before the list exists
        // the call does nothing.
        if (entry.opt("areaid").equalsText(id)) entry.set("storyStart", true);
    }
}

bool ChuanSongMenLogic::checkSceneIDFin(std::string_view sceneID) const {
    const Value parseObj = ShowStageLogic::getInstance()->parseObj;
    return parseObj.opt("sceneID").equalsText(sceneID);
}

void ChuanSongMenLogic::holdChangeHandle() {
    isHold = GameUtil::checkIsHold();
    // A release is treated like a move, to catch a hero who came to rest past an edge during the
    // hold.
    if (!isHold) moveHandle();
}

void ChuanSongMenLogic::turnstageHandle() {
    listenToMoves(false);
    lo = nullptr;
    ro = nullptr;
    // The next stage's `show` will arm its exits, unless `stop` is called in between.
    isstop = false;
    csm = nullptr;
}

void ChuanSongMenLogic::flushCSM() {
    if (!ZWorld::instance || stageObj.isAbsent()) return;
    // Starts again from the stage record, because the current `lo` or `ro` may come from a portal
    // row whose condition no longer holds.
    lo = stageObj.opt("outl").isPresent() ? exitTo(kLeftExit, stageObj["outl"]) : Value(nullptr);
    ro = stageObj.opt("outr").isPresent() ? exitTo(kRightExit, stageObj["outr"]) : Value(nullptr);
    // `stop` removes the listener only when an exit is present. Taking it off first covers the
    // case where the rebuild leaves no exit.
    listenToMoves(false);
    buildList();
    // Does the part of `placeUser` that completes the list, but leaves the hero where he stands.
    if (lo.isPresent()) csm.push(lo);
    if (ro.isPresent()) csm.push(ro);
    checkPreload(parentWarID());
    isstop ? stop() : start();
}

}  // namespace quorin
