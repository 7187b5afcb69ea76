/*
 * Runs the world map's fights, its exit, and the upkeep of the hero's saved place and the icon
 * order. A fight takes the given stage id or draws one from the terrain under the point, and hands
 * it to the switcher. A switch that must wait for the exit effect passes through inEffect, the
 * fade, fadeEnd and dispose, which at its very end repeats the request kept in inArr_. Hero moves
 * and depth requests start delayed work, whose timers dispose clears so that none fires into a map
 * already torn down.
 */
#include "logic/stage/ShowMapLogic.h"

#include <algorithm>
#include <cmath>

#include "game/role/RoleInfo.h"
#include "game/tiledmap/TiledMapWorldLogic.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/mission/MissionLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/map/MapCamera.h"
#include "logic/stage/map/MapIco.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ShowMapLogic, Sprite>("com.velkor.quorin.logic.ShowMapLogic")
                        .staticProperty("instance", [] { return ShowMapLogic::instance; })
                        .field("isIn", &ShowMapLogic::isIn)
                        .field("isInWaring", &ShowMapLogic::isInWaring)
                        .field("snum", &ShowMapLogic::snum)
                        .property("cx", &ShowMapLogic::cameraX, &ShowMapLogic::setCameraX)
                        .property("cy", &ShowMapLogic::cameraY, &ShowMapLogic::setCameraY)
                        .property("cameraScale", &ShowMapLogic::cameraScale, &ShowMapLogic::setCameraScale)
                        .method("getPersonIco", &ShowMapLogic::getPersonIco)
                        .method("touchMoveTo", &ShowMapLogic::touchMoveTo, {kNaN, kNaN, nullptr, nullptr})
                        .method("cameraTo", &ShowMapLogic::cameraTo, {kNaN, kNaN, 1})
                        .method("cameraTweenTo", &ShowMapLogic::cameraTweenTo, {kNaN, kNaN, 0, kNaN, nullptr})
                        .method("inWar", &ShowMapLogic::inWar, {kNaN, kNaN, nullptr})
                        .method("isIniting", &ShowMapLogic::isIniting)
                        .method("savePosition", &ShowMapLogic::savePosition)
                        .method("flushDepth", &ShowMapLogic::flushDepth, {100});

constexpr double kMinCheck = 10;
constexpr double kSettleMs = 3000;
constexpr double kSaveDelayMs = 500;
constexpr double kExitSeconds = 0.5;
constexpr double kExitZoom = 3;
constexpr std::string_view kPlain = "平原";
constexpr Key kTerrainScenes = "地形场景";

}  // namespace

Ref<ShowMapLogic> ShowMapLogic::instance;

Ref<ShowMapLogic> ShowMapLogic::getInstance() {
    if (!instance) instance = make<ShowMapLogic>();
    return instance;
}

void ShowMapLogic::construct() {
    Util::addTurnStageDispose(Value(this));
    camera = make<MapCamera>(this);
    cx = 0;
    cy = 0;
    maxS = kMaxScale;
    // The drag threshold grows with the screen scale: at a powerScale of 2 a touch must move 20
    // pixels instead of 10.
    minCheck = kMinCheck * Util::powerScale;
    Util::pluginObj.set("checkLen", Value(bind(&ShowMapLogic::checkLen)));
}

bool ShowMapLogic::isIniting() const {
    // NaN means the map has not been shown yet. It needs its own test, because a comparison with
    // NaN is false and would report the map as settled.
    return std::isnan(initTime) || ZSetTimeout::getNow() - initTime < kSettleMs;
}

// Fights.

std::string ShowMapLogic::terrainAt(double x, double y) const {
    const auto holds = [&](const std::vector<Value>& areas) -> Value {
        // Walks the list backwards because it is stored in the reverse of the clip's order, so
        // where areas overlap the one that comes first in the clip wins.
        for (auto it = areas.rbegin(); it != areas.rend(); ++it)
            if (ZHitCheck::checkHitPointObject(*it, {x, y})) return *it;
        return nullptr;
    };
    // The small areas are asked first, so that one lying inside a large terrain area takes
    // precedence over it.
    Value area = holds(sdx_);
    if (area.isAbsent()) area = holds(dx_);
    if (area.isAbsent()) return std::string(kPlain);
    std::string id = area["id"].str();
    const auto cut = id.find('_');
    // Keeps what follows the first underscore: "a1_forest" gives "forest". An id without an
    // underscore, or with one only at its start, is used whole.
    if (cut != std::string::npos && cut > 0) id = id.substr(cut + 1);
    return id;
}

void ShowMapLogic::inWar(double x, double y, const MaybeText& stageID) {
    if (isIniting()) return;
    isInWaring = true;
    std::string stage = stageID ? std::string(*stageID) : std::string();
    // A blank id counts as none, and the terrain then decides.
    if (text::trim(stage).empty()) {
        stage = terrainAt(x, y);
        // When the table cannot be read or has no rows for this terrain, the terrain name itself
        // remains the stage id.
        guardQuietly([&] {
            const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath("daditu.jobj"));
            const Value rows = table[kTerrainScenes][Key(stage)];
            if (rows.size() == 0) return;
            // Each row is equally likely: with 4 rows, a draw of 0.6 gives 2.4 and so row 2. The
            // clamp keeps the index within the list should the draw ever reach 1.
            const int pick = std::min(rows.size() - 1, toInt(std::floor(Random::next() * rows.size())));
            const Value mapId = rows[pick]["mapId"];
            if (mapId.isPresent()) stage = mapId.str();
        });
    }
    ShowCurrScriptLogic::getInstance()->parse(stage, {});
}

void ShowMapLogic::inEffect(const MaybeText& sceneID, const MaybeText& warID) {
    // The first request wins; inArr_ also marks the map as leaving, so it must be set before the
    // effect starts.
    if (inArr_.isPresent()) return;
    inArr_ = Value::list({sceneID ? Value(std::string(*sceneID)) : Value(nullptr),
                          warID ? Value(std::string(*warID)) : Value(nullptr)});
    if (userIco) {
        userIco->stopMove();
        cameraTweenTo(userIco->x(), userIco->y(), kExitSeconds, kExitZoom);
    }
    maskQ_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    maskQ_->setAlpha(0);
    // The mask takes touches even while it is still transparent, so nothing beneath it can be
    // tapped during the fade.
    maskQ_->setTouchable(true);
    Util::root()->addChild(maskQ_);
    Tween::cancel(maskTween_);
    // The fade lasts as long as the camera's zoom to the hero, so both end together before the map
    // is disposed.
    maskTween_ =
        Tween::to(Value(maskQ_), kExitSeconds, {{"alpha", 1}}, {.onComplete = bind(&ShowMapLogic::fadeEnd)});
}

void ShowMapLogic::fadeEnd() {
    dispose();
}

// Saving the place and ordering the icons.

void ShowMapLogic::userMoveHandle(const Event&) {
    // A pending save also covers later moves, since savePosition reads the hero's place when it
    // runs. Moves within the 500 ms therefore cost nothing, and the NPC check runs at most once
    // per save.
    if (saveTimeout_ != 0) return;
    saveTimeout_ = ZSetTimeout::setTimeout(bind(&ShowMapLogic::savePosition), kSaveDelayMs);
    checkNPC();
}

void ShowMapLogic::savePosition() {
    // A direct call replaces the pending save. The id must go back to 0 even when nothing is
    // saved, or userMoveHandle would never schedule again.
    ZSetTimeout::clearTimeout(saveTimeout_);
    saveTimeout_ = 0;
    if (isIn || !userIco) return;
    const auto role = RoleInfo::getInstance();
    if (!role->mapObj.isRecord()) role->mapObj = Value::record();
    role->mapObj.set("x", userIco->x());
    role->mapObj.set("y", userIco->y());
    role->saveMapObj(0, nullptr, false);
}

void ShowMapLogic::keepGoalOfMeeting() {
    const Value goal = userIco ? userIco->walkGoal() : Value(nullptr);
    // Only the coordinates are copied, into a static that outlives this map. A hero who is
    // standing still clears the former goal, so the next map does not send him to an old one.
    goalOfMeeting_ = goal.isRecord() ? Value::record({{"x", goal["x"]}, {"y", goal["y"]}}) : Value(nullptr);
}

void ShowMapLogic::flushDepth(double num) {
    if (!parent()) return;
    if (num == 0) {
        depthNow();
        return;
    }
    // Requests made while a sort is pending share it and do not push it back.
    if (Timer::isPending(delayFlush_)) return;
    delayFlush_ = Timer::setTimeout(bind(&ShowMapLogic::depthNow), num);
}

void ShowMapLogic::depthNow() {
    // Clears the timer too, because flushDepth(0) may arrive while a delayed sort is still
    // waiting.
    Timer::clear(delayFlush_);
    delayFlush_ = 0;
    if (!parent() || !icoSp) return;
    // Icons with a smaller y come first in the child list and are drawn behind those further down
    // the map.
    icoSp->sortChildren([](const DisplayObject& a, const DisplayObject& b) { return a.y() < b.y(); });
}

// Leaving.

void ShowMapLogic::dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    // Holds a reference until the end, since leaving the parent and clearing the instance may drop
    // the last ones while members are still in use.
    const Ref<ShowMapLogic> self = this;
    Util::removeTurnStageDispose(Value(this));
    Tween::cancel(maskTween_);
    if (maskQ_) maskQ_->removeFromParent(true);
    maskQ_ = nullptr;
    if (const auto missions = MissionLogic::instance)
        missions->removeEventListener(MissionLogic::EVENT_MISSION_MODIFY, bind(&ShowMapLogic::missionHandle));
    if (checkLen_) checkLen_->removeFromParent(true);
    checkLen_ = nullptr;
    if (tipZM_) tipZM_->removeFromParent(true);
    tipZM_ = nullptr;
    RoleInfo::getInstance()->removeEventListener(RoleInfo::EVENT_SOUL_SWITCH,
                                                 bind(&ShowMapLogic::soulHandle));
    Tween::cancel(cameraTween_);
    if (const auto stage = Util::stage())
        stage->removeEventListener(TouchEvent::TOUCH, bind(&ShowMapLogic::touchHandle));
    Util::pluginObj.remove("checkLen");
    removeFromParent();
    ZSetTimeout::clearTimeout(saveTimeout_);
    ZSetTimeout::clearTimeout(delayCheckNPC_);
    Timer::clear(delayFlush_);
    if (zm) zm->removeFromParent(true);
    dx_.clear();
    sdx_.clear();
    if (icoSp) {
        for (const auto& child : icoSp->children())
            if (const auto ico = child.as<MapIco>()) ico->dispose();
        icoSp->removeFromParent(true);
    }
    for (const auto& dot : pathPointCatch_) dot->removeFromParent(true);
    pathPointCatch_.clear();
    if (pathSP) pathSP->removeFromParent(true);
    if (userIco) userIco->dispose();
    if (downZM_) downZM_->removeFromParent(true);
    if (camera) camera->dispose();
    if (tmwl) tmwl->dispose();
    zm = nullptr;
    icoSp = nullptr;
    pathSP = nullptr;
    userIco = nullptr;
    downZM_ = nullptr;
    camera = nullptr;
    tmwl = nullptr;
    // Clears the shared reference only if it still points here, so that another map's instance is
    // left alone.
    if (instance == this) instance = nullptr;
    Sprite::dispose();
    // Comes last, when the instance is already cleared, so the repeated switch does not meet this
    // map again. The request is copied out and inArr_ emptied before parse, which may run further
    // code.
    if (inArr_.isPresent()) {
        const Value arr = inArr_;
        inArr_ = nullptr;
        ShowCurrScriptLogic::getInstance()->parse(arr[0].maybeText(), arr[1].maybeText());
    }
}

}  // namespace quorin
