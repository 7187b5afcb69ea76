/*
 * Builds the world map and puts the hero, the NPC icons, the followers and the mission marker on
 * it. showMap enters: buildMap runs once and creates the layers, the tile logic and the hero's
 * icon, then showNPC fills the icon layer. NPC rows bound to an area wait in areaNPCCatch_ until
 * checkNPC finds the hero near that area; their head graphics are then loaded and the icon is made
 * in the load callback. Followers and soul partners share the running offset fnum_, which spaces
 * them from the hero. The load and timer callbacks can arrive late, so they test isDisposed_
 * before they touch the map.
 */
#include <cmath>
#include <utility>

#include "game/role/RoleInfo.h"
#include "game/tiledmap/TiledMapWorldLogic.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/debug/DebugCheckLen.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/Scenes.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapCamera.h"
#include "logic/stage/map/MapIco.h"
#include "movie/ZGameClip.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kUIMap = "UIMap";
constexpr std::string_view kHome = "无明之城";
constexpr std::string_view kScenePrefix = "场景_";
// Both the delay of the first area check after showMap and the span in which throttled checks are
// refused, so the two end together.
constexpr double kFirstCheckMs = 4000;
// Half the side of the square around the hero that is tested against an area: at (1000, 1000) it
// reaches from 500 to 1500 on both axes.
constexpr double kNearBox = 500;
constexpr double kReturnMs = 10000;
constexpr double kFollowerGap = 80;
constexpr Key kMapDie = "mapDie";

/// The point of a place written "x:y", when both sides are numbers and the ":" is not the first character.
std::optional<Point> pointOf(std::string_view place) {
    // "120:45" gives the point (120, 45). ":45" and a plain place name give nothing, which tells
    // callers to treat the text as an area name instead.
    const auto colon = place.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const Value left(std::string(place.substr(0, colon)));
    const Value right(std::string(place.substr(colon + 1)));
    const double x = left.toNumber();
    const double y = right.toNumber();
    if (std::isnan(x) || std::isnan(y)) return std::nullopt;
    return Point{x, y};
}

Point centreOf(const Value& area) {
    // Half of the size is rounded down: an area at x 100 with width 51 has its centre at 125.
    return {area["x"].toNumber() + std::floor(area["w"].toNumber() / 2),
            area["y"].toNumber() + std::floor(area["h"].toNumber() / 2)};
}

std::string headLibrary(const Value& row) {
    return "头像_" + row["model"].str();
}

}  // namespace

void ShowMapLogic::showMap() {
    Util::root()->addChildAt(Ref<DisplayObject>(this), 0);
    // The map is built on the first call only; a later call keeps the layers and goes straight on
    // to the NPCs.
    if (!zm) buildMap();
    showNPC();
    initTime = ZSetTimeout::getNow();
    // A timer left from an earlier call is dropped, so a single first check is pending. The
    // trailing 0 is the argument checkNPC receives, which makes it do the check instead of
    // scheduling another.
    ZSetTimeout::clearTimeout(delayCheckNPC_);
    delayCheckNPC_ = ZSetTimeout::setTimeout(bind(&ShowMapLogic::checkNPC), kFirstCheckMs, 0);
}

void ShowMapLogic::buildMap() {
    const auto stage = ShowStageLogic::getInstance();
    const Value model = GameUtil::formatStageModel(stage->stageObj.opt("model").str());
    zm = make<ZClip>(model.opt("model").str(), model.opt("mcName").str());
    addChild(zm);
    // The terrain lists are sorted by the ids the map was made with; applyAreaChanges may rename
    // areas afterwards, so swapping the two calls could put an area in another list.
    readTerrains();
    applyAreaChanges();
    // Has to come before buildUserIco, which hands plight_ to the hero's icon.
    if (const auto lights = zm->getChildByName("光源").as<Sprite>())
        plight_ = lights->getChildByName("人物光");
    zm->play();

    // The zoom at which the map just covers the screen.
    if (const auto bg = zm->getChildByName("bg")) {
        const double width = bg->width() * zm->scaleX();
        const double height = bg->height() * zm->scaleY();
        if (width > 0) minS = Util::stageW / width;
        // Width is fitted first, then raised if the height falls short. With a 1000x600 screen and
        // a 2000x1000 background, the width gives 0.5, which leaves a height of 500, so the result
        // becomes 600 / 1000 = 0.6.
        if (height > 0 && height * minS < Util::stageH) minS = Util::stageH / height;
    }
    // The inverse of the map's own scale, used to cancel it on children such as the mission
    // marker: a map at 0.5 gives 2. A scale of zero falls back to 1 to avoid the division.
    snum = zm->scaleX() != 0 ? 1 / zm->scaleX() : 1;
    pathSP = make<Sprite>();
    pathSP->setTouchable(false);
    zm->addChild(pathSP);
    icoSp = make<Sprite>();
    icoSp->setTouchable(false);
    zm->addChild(icoSp);

    // Order matters from here on: the icon needs icoSp and plight_, and placeUser needs both the
    // icon and tmwl, because it converts points through the tile logic.
    buildUserIco();
    zm->setTouchable(false);
    tmwl = make<TiledMapWorldLogic>(30, zm);
    placeUser();
    zm->addChild(tmwl);
    flushMissionTip();
    MissionLogic::getInstance()->addEventListener(MissionLogic::EVENT_MISSION_MODIFY,
                                                  bind(&ShowMapLogic::missionHandle));
    if (userIco) userIco->show();
}

void ShowMapLogic::readTerrains() {
    // Emptied first so that reading again does not double the entries. Each area goes in at the
    // front, which leaves both lists in the reverse of the map's order.
    dx_.clear();
    sdx_.clear();
    for (const Value& area : zm->getCurrArea().items()) {
        const std::string id = area.opt("id").str();
        if (std::string_view(id).starts_with("小地形"))
            sdx_.insert(sdx_.begin(), area);
        else if (std::string_view(id).starts_with("地形"))
            dx_.insert(dx_.begin(), area);
    }
}

void ShowMapLogic::applyAreaChanges() {
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath("daditu.jobj"));
    const Value rows = table.opt("区域变化");
    const Value areas = zm->getCurrArea();
    // Rows run from last to first and a rename takes effect at once, so a row nearer the top sees
    // the ids left by the rows below it. Each row whose condition holds renames one area at most,
    // the last with a matching id.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const Value row = rows[i];
        if (!GameUtil::checkCon(row.opt("con"))) continue;
        for (int j = areas.size() - 1; j >= 0; --j) {
            const Value area = areas[j];
            if (area.opt("id").str() != row["id"].str()) continue;
            area.set("id", row["to"]);
            break;
        }
    }
}

void ShowMapLogic::buildUserIco() {
    // A failure while making the icon is logged and the map is still built; that is why the other
    // methods here test userIco before using it.
    try {
        userIco = make<MapIco>(std::string(kUIMap), std::string("user"));
        userIco->name = "user";
        userIco->group = "-1";
        userIco->setTouchable(false);
        userIco->cameraFollow = true;
        userIco->setLight(plight_);
        userIco->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&ShowMapLogic::userMoveHandle));
        icoSp->addChild(userIco);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("newuserIcoErr:{}", error.what()), Log::ERROR);
    }
}

void ShowMapLogic::putUser(double x, double y) {
    if (userIco) {
        userIco->setX(x);
        userIco->setY(y);
    }
    cameraTo(x, y);
}

void ShowMapLogic::placeUser() {
    const auto role = RoleInfo::getInstance();
    Value rec = role->mapObj;
    Value prev = rec.opt("pmo");
    // A record with numeric coordinates wins over everything else and is left unsaved here, as it
    // already describes the position. Without them, the place has to be worked out from the parent
    // stage or the previous map position.
    if (rec.isRecord() && rec["x"].isNumber() && rec["y"].isNumber()) {
        putUser(rec["x"].toNumber(), rec["y"].toNumber());
        return;
    }
    if (prev.isAbsent()) {
        const auto store = SaveLogic::getInstance();
        prev = store->getObject("pMapObj");
        // Only this key goes: emptying a store of that name would switch stores and drop the role's loaded
        // batch record, whose later saves a relaunch would then no longer find.
        if (prev.isPresent()) store->saveObject("pMapObj", nullptr);
    }
    const Value place = placeFromParent(rec, prev);
    // Taken and cleared in one step, so a kept goal serves one placement at most. It is dropped
    // when the hero lands on a point or an area, and handed on only in the last branch below.
    const Value goal = std::exchange(goalOfMeeting_, nullptr);
    const std::string p = place.isPresent() ? place.str() : std::string(kHome);
    // Three cases in order: "x:y" is used as a point, a name is looked up as the area "场景_" plus
    // that name, and otherwise the hero returns to the previous position. With no place at all the
    // home city is looked up, so the previous position is reached only if the map lacks that area
    // too.
    if (const auto point = pointOf(p)) {
        const Point cell = tmwl->opintToTiledPoint(*point);
        putUser(cell.x, cell.y);
    } else if (const Value area = areaOf(std::string(kScenePrefix) + p); area.isPresent()) {
        const Point cell = tmwl->opintToTiledPoint(centreOf(area));
        putUser(cell.x, cell.y);
    } else {
        rec = prev;
        if (prev.isRecord()) putUser(prev["x"].toNumber(), prev["y"].toNumber());
        // Back where a meeting on the map took him into a fight, the hero goes on where he was heading.
        if (prev.isRecord()) resumedGoal_ = goal;
    }
    // What is saved depends on the branch taken above: the record as it came, the copy of a table
    // row that placeFromParent put in its place, or the previous position.
    role->saveMapObj(100, rec);
}

Value ShowMapLogic::placeFromParent(Value& rec, const Value& prev) {
    const Value parentStage = ShowStageLogic::getInstance()->parentStageObj;
    if (parentStage.isAbsent()) return nullptr;
    // The stage's own mapP comes first, then its sceneID. Only when both are absent is warID
    // looked up in the table, where the row's mapP replaces it if there is one; otherwise warID
    // itself is returned as the place.
    Value place = parentStage.opt("mapP");
    if (place.isAbsent()) place = parentStage.opt("sceneID");
    if (place.isPresent()) return place;
    place = parentStage.opt("warID");
    const Value table = ZAssetManager::getInstance()->getLibObj("ditupeizhibiao.jobj");
    // The derived map table holds the scene rows themselves, by scene id.
    const Value row = table.isAbsent() || place.isAbsent() ? Value() : table.opt(place.toKey());
    if (row.isRecord()) {
        // The caller's record is replaced by a copy, so that adding pmo does not write into the
        // shared table. pmo carries the previous position along, and placeUser reads it from there
        // the next time.
        rec = row.shallowCopy();
        rec.set("pmo", prev);
        if (row["mapP"].isPresent()) place = row["mapP"];
    }
    return place;
}

Value ShowMapLogic::areaOf(std::string_view id) const {
    return zm ? zm->getCurrAreaById(Value(std::string(id))) : Value();
}

// The icons of the NPC rows, followers and partners.

void ShowMapLogic::showNPC() {
    for (const Value& row : ShowStageLogic::getInstance()->initShowNPC.items()) {
        const Value area = row.opt("area");
        // Rows with an area are grouped under its id and wait for bringAreaNPCs; an absent or
        // empty area means the icon is made right away.
        if (area.isPresent() && !area.str().empty()) {
            if (!areaNPCCatch_.isRecord()) areaNPCCatch_ = Value::record();
            if (!areaNPCCatch_.has(area.toKey())) areaNPCCatch_.put(area, Value::list());
            areaNPCCatch_.get(area).push(row);
        } else {
            addNpcIco(row);
        }
    }
    // showFollowers resets the offset fnum_, so it has to run before flushSoulHead, which
    // continues from that value.
    showFollowers();
    flushSoulHead();
    RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_SOUL_SWITCH, bind(&ShowMapLogic::soulHandle));
}

Ref<MapIco> ShowMapLogic::addNpcIco(const Value& row) {
    if (!icoSp) return nullptr;
    const auto ico = make<MapIco>(MaybeText{}, MaybeText{}, row);
    icoSp->addChild(ico);
    return ico;
}

void ShowMapLogic::showFollowers() {
    // The offset starts again at one gap: the first follower stands 80 from the hero, the second
    // 160.
    fnum_ = toInt(kFollowerGap);
    const auto script = ShowCurrScriptLogic::getInstance();
    const Value followers = script->currGameStageInfo.opt("farr");
    const auto assets = ZAssetManager::getInstance();
    for (int i = followers.size() - 1; i >= 0; --i) {
        const Value row = followers[i];
        // Followers whose head graphic is not in the library already are left out; unlike the soul
        // partners, they are not queued for loading.
        if (!row.isRecord() || assets->getLibObj(headLibrary(row)).isAbsent()) continue;
        // The mark is read by MapIco::stepToGoal, where it keeps a follower that reaches its goal
        // from starting a fight.
        row.set("follower", true);
        addFollowerIco(row);
    }
}

void ShowMapLogic::addFollowerIco(const Value& row) {
    if (!userIco) return;
    const auto ico = addNpcIco(row);
    if (!ico) return;
    // The same group as the hero's icon, so the target search in MapIco passes over one when the
    // other is looking.
    ico->group = "-1";
    ico->setX(userIco->x() + fnum_);
    ico->setY(userIco->y());
    ico->follow(userIco, fnum_);
    fnum_ += toInt(kFollowerGap);
}

void ShowMapLogic::soulHandle(const Event&) {
    flushSoulHead();
}

void ShowMapLogic::flushSoulHead() {
    if (icoSp) {
        for (const auto& child : icoSp->children()) {
            const auto ico = child.as<MapIco>();
            if (!ico || !ico->data.opt("soulId").isPresent()) continue;
            ico->dispose();
            // Gives back the slot of each removed partner. With two script followers and one
            // partner, fnum_ stands at 320; removing the partner brings it to 240, the place the
            // next one takes.
            fnum_ -= toInt(kFollowerGap);
        }
    }
    const auto role = RoleInfo::getInstance();
    const auto stage = ShowStageLogic::getInstance();
    const auto assets = ZAssetManager::getInstance();
    bool queued = false;
    for (const Value& slot : role->getEquipItem().items()) {
        const Value soulId = slot.opt("soulId");
        if (soulId.isAbsent()) continue;
        const Value monster = role->getMosterData(soulId.str());
        if (!monster.isRecord() || stage->checkSoulDie(soulId)) continue;
        // soulId, and later the follower mark, are written to a copy, so the role's own monster
        // data stays as it is.
        const Value copy = monster.shallowCopy();
        copy.set("soulId", soulId);
        assets->addLoad(headLibrary(copy), "head", bind(&ShowMapLogic::soulHeadRet), copy);
        queued = true;
    }
    // Loads are queued for all partners first and started once; with nothing queued, the loader is
    // not touched.
    if (queued) assets->loadStart();
}

void ShowMapLogic::soulHeadRet(const Value& lib, const Value& row) {
    if (isDisposed_ || lib.isAbsent()) return;
    row.set("follower", true);
    addFollowerIco(row);
}

// Area-bound NPCs come in as the hero nears their areas.

void ShowMapLogic::checkNPC(double delay) {
    // A delay of 0 means "check now" and is what the timers pass. Any other value asks for a check
    // after that time and is refused in the first four seconds, when the timer from showMap is
    // already due.
    if (delay != 0 && (std::isnan(initTime) || ZSetTimeout::getNow() - initTime < kFirstCheckMs)) return;
    if (!areaNPCCatch_.isRecord()) return;
    if (delay != 0) {
        // Requests are merged while a timer is pending: three calls with 500 in a row lead to one
        // check, 500 ms after the first. The id goes back to 0 just before the check, which lets
        // the next request through.
        if (delayCheckNPC_ == 0)
            delayCheckNPC_ = ZSetTimeout::setTimeout(bind(&ShowMapLogic::checkNPC), delay, 0);
        return;
    }
    delayCheckNPC_ = 0;
    bringAreaNPCs();
}

void ShowMapLogic::bringAreaNPCs() {
    if (!userIco || !zm) return;
    const double ux = userIco->x();
    const double uy = userIco->y();
    const auto assets = ZAssetManager::getInstance();
    bool queued = false;
    // Ids are collected and removed after the loop, because removing entries while walking
    // areaNPCCatch_ would disturb the iteration.
    std::vector<Value> done;
    for (const auto& [id, rows] : areaNPCCatch_.entries()) {
        const Value area = areaOf(id.str());
        if (area.isAbsent()) continue;
        const double ax = area["x"].toNumber();
        const double ay = area["y"].toNumber();
        if (!ZHitCheck::checkIsHit(ux - kNearBox, uy - kNearBox, ux + kNearBox, uy + kNearBox, ax, ay,
                                   ax + area["w"].toNumber(), ay + area["h"].toNumber()))
            continue;
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            Value model = row.opt("model");
            const std::string written = model.str();
            // The model may be given by a plugin script. Its result is written back to the row, so
            // the icon made later from the same row sees the resolved model.
            if (std::string_view(written).starts_with("脚本:")) {
                guard("mapNpcModelErr:", [&] {
                    const Function script =
                        Util::plugin(Key(written.substr(std::string_view("脚本:").size())));
                    if (!script) return;
                    model = script();
                    row.set("model", model);
                });
            }
            if (model.isAbsent()) continue;
            assets->addLoad(model.str(), "head", bind(&ShowMapLogic::npcHeadRet), row);
            queued = true;
        }
        done.push_back(id);
    }
    for (const Value& id : done) areaNPCCatch_.remove(id.toKey());
    // Back to null once no area is waiting, which lets checkNPC return early from then on.
    if (areaNPCCatch_.size() == 0) areaNPCCatch_ = nullptr;
    if (queued) assets->loadStart();
}

void ShowMapLogic::npcHeadRet(const Value& lib, const Value& row) {
    if (isDisposed_ || lib.isAbsent()) return;
    const Value fought = SaveLogic::getInstance()->getObject(kMapDie);
    // An NPC the hero has met is listed in the mapDie record by MapIco::inWar. It comes back ten
    // seconds after its graphic has loaded, others at once.
    if (fought.isRecord() && fought.has(row["id"].toKey())) {
        ZSetTimeout::setTimeout(bind(&ShowMapLogic::delayedNpcIco), kReturnMs, row);
        return;
    }
    addNpcIco(row);
}

void ShowMapLogic::delayedNpcIco(const Value& row) {
    // If the map has left the display by now, the mapDie mark stays in the store, and the NPC is
    // delayed again on the next visit.
    if (isDisposed_ || !stage()) return;
    const auto store = SaveLogic::getInstance();
    const Value fought = store->getObject(kMapDie);
    if (fought.isRecord()) {
        fought.remove(row["id"].toKey());
        store->saveObject(kMapDie, fought);
    }
    addNpcIco(row);
}

// The icons' names, the mission marker and the debug circle.

Ref<MapIco> ShowMapLogic::getPersonIco(std::string_view name) const {
    if (!icoSp) return nullptr;
    // Scripts may say "this" or "#this" for the hero, whose icon is named "user".
    const std::string_view wanted = name == "#this" || name == "this" ? std::string_view("user") : name;
    for (const auto& child : icoSp->children()) {
        if (const auto ico = child.as<MapIco>(); ico && ico->name == wanted) return ico;
    }
    return nullptr;
}

void ShowMapLogic::missionHandle(const Event&) {
    flushMissionTip();
}

void ShowMapLogic::flushMissionTip() {
    // The old marker comes off before anything is tested, so having no mission, no tip or an
    // unknown place leaves the map without one.
    if (tipZM_) tipZM_->removeFromParent();
    if (!icoSp) return;
    const auto missions = MissionLogic::getInstance();
    const Value mission = missions->getMainMission();
    if (mission.isAbsent()) return;
    const Value row = missions->getMissionDataById(mission.opt("id").str());
    const std::string tip = row.opt("tipStageId").str();
    if (tip.empty()) return;
    std::optional<Point> point;
    // Here the area name is tried before the "x:y" form, the other way round from placeUser.
    if (const Value area = areaOf(std::string(kScenePrefix) + tip); area.isPresent())
        point = centreOf(area);
    else
        point = pointOf(tip);
    if (!point) return;
    if (!tipZM_) {
        tipZM_ = make<ZClip>(std::string(kUIMap), "羽毛笔");
        tipZM_->setScale(snum);
    }
    tipZM_->setX(point->x);
    tipZM_->setY(point->y);
    tipZM_->play();
    // Index 0 puts the marker beneath the icons, so it does not cover the hero or the NPCs.
    icoSp->addChildAt(tipZM_, 0);
}

Ref<DisplayObject> ShowMapLogic::checkLen() {
    if (!zm) return nullptr;
    if (!checkLen_) checkLen_ = make<DebugCheckLen>();
    // The circle is a child of zm, so the middle of the screen is converted to the map's
    // coordinates; it appears in view however far the map is scrolled or zoomed.
    const Point centre = zm->globalToLocal({Util::stageW / 2, Util::stageH / 2});
    checkLen_->setX(centre.x);
    checkLen_->setY(centre.y);
    zm->addChild(checkLen_);
    return checkLen_;
}

}  // namespace quorin
