/*
 * Builds the scene for the current stage record and clears away the one before it. init() runs
 * buildWorld() and, unless that reports that there is nothing to fill, adds portals, followers and
 * partners, each in a guard of its own. buildWorld() drops the old world and hero first, then
 * makes the world, sets it up from stageObj and places its actors. Its steps share zw, user,
 * stageObj and uiType, and uiType decides which of them apply. The rest looks up stage rows and
 * ties the object to mission events, debug commands and the plugin table.
 */
#include "logic/stage/ShowStageLogic.h"

#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/debug/DebugUDP.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/StageKinds.h"
#include "movie/sound/PlaySound.h"
#include "movie/video/ZPlaneVideo.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ShowStageLogic;

// The braces after a method give its default arguments. The -1 of getStageDataNum and addFightNum
// stands for the difficulty now in force, which difficultyKey() in Death.cpp fills in from
// Util::difficult.
const auto kClass = defineClass<C>("logic.ShowStageLogic")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .staticField("maxHurtNum", &C::maxHurtNum)
                        .method("start", &C::start)
                        .method("getUser", &C::getUser, {{}, "root"})
                        .method("addFollower", &C::addFollower)
                        .method("setStageMusic", &C::setStageMusic, {{}, 1, kNaN})
                        .method("checkShowConStage", &C::checkShowConStage)
                        .method("getStageGroupArr", &C::getStageGroupArr)
                        .method("getStageObjById", &C::getStageObjById)
                        .method("getNPCByName", &C::getNPCByName)
                        .method("getNPCObject", &C::getNPCObject)
                        .method("addNPCObj", &C::addNPCObj)
                        .method("checkNpc", &C::checkNpc)
                        .method("activeConListener", &C::activeConListener)
                        .method("saveCurrStatus", &C::saveCurrStatus)
                        .method("deleteCurrStatus", &C::deleteCurrStatus)
                        .method("removeFarr", &C::removeFarr)
                        .method("clearStageInfo", &C::clearStageInfo)
                        .method("flush", &C::flush)
                        .method("out", &C::out)
                        .method("getStageDataNum", &C::getStageDataNum, {{}, {}, -1})
                        .method("addFightNum", &C::addFightNum, {{}, {}, -1})
                        .field("stageObj", &C::stageObj)
                        .field("uiType", &C::uiType)
                        .field("parseObj", &C::parseObj)
                        .field("parentStageObj", &C::parentStageObj)
                        .field("initShowNPC", &C::initShowNPC)
                        .field("zw", &C::zw)
                        .field("user", &C::user)
                        .field("isATalk", &C::isATalk)
                        .field("isNoDefaultDieLogic", &C::isNoDefaultDieLogic);

// The followerEnable value that keeps partners out. Only placePartners() reads it here, so
// followers still come to such a stage.
constexpr std::string_view kFollowerOff = "否";
/// The world map takes the hero back to where it was after this long, on a wall-clock timer.
constexpr double kMapSaveDelayMs = 100;

// Turns an exception into a log line that starts with `label`, so that the caller's next step
// still runs. Only types derived from std::exception are caught; others pass through.
template <class Work>
bool guardedStep(std::string_view label, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        Log::debug(fmt::format("{}{}", label, error.what()), Log::ERROR);
        return false;
    }
}

/// The step sounds of the scene, by the names that the clips give them.
void registerStepSounds() {
    // The first pair spells out its type so that the list's element type can be deduced; the bare
    // braces after it convert to that type. Two names may share a sound: both 金属靴 and 女人皮鞋 give
    // 重甲走.
    for (const auto& [key, sound] : {std::pair<std::string_view, std::string_view>{"跑停", "跑停声"},
                                     {"走", "链甲走"},
                                     {"金属靴", "重甲走"},
                                     {"女人皮鞋", "重甲走"}}) {
        PlaySound::registerSound(Key(key), sound, std::string("SoundLib"));
    }
}

}  // namespace

Ref<ShowStageLogic> ShowStageLogic::instance;

Ref<ShowStageLogic> ShowStageLogic::getInstance() {
    return Util::managedInstance(instance);
}

// dispose() takes the mission listener off with a fresh bind() of the same method, so the pairing
// relies on two such binds counting as equal.
void ShowStageLogic::construct() {
    MissionLogic::getInstance()->addEventListener(MissionLogic::EVENT_MISSION_MODIFY,
                                                  bind(&C::missionModifyHandle));
    registerCommands();
    Util::pluginObj.set("checkShowConStage", bind(&C::checkShowConStage));
    Util::pluginObj.set("setStageMusic", bind(&C::setStageMusic));
}

// The commands capture no `this`. The one that needs this object fetches it through getInstance()
// when it runs, so none holds on to an instance that has been disposed.
void ShowStageLogic::registerCommands() {
    DebugUDP::addCommend(
        "delcurrstatus", [] { C::getInstance()->deleteCurrStatus(); }, "删除当前场景状态");
    DebugUDP::addCommend(
        "addfightstoryid",
        [](std::string_view id) {
            // An empty id stores null, which has the same effect as removefightstory.
            SaveLogic::getInstance()->saveObject("fightStoryId", id.empty() ? Value(nullptr) : Value(id));
        },
        "添加战斗剧情ID");
    DebugUDP::addCommend(
        "removefightstory", [] { SaveLogic::getInstance()->saveObject("fightStoryId", nullptr); },
        "移除战斗剧情");
}

// Lets go of the hero and the world without disposing them; within this class's build path, that
// is done by buildWorld().
void ShowStageLogic::dispose() {
    npcs_.activeConCatch = nullptr;
    GameUtil::removeHoldStateChangeListener(bind(&C::holdChangeHandle));
    Util::releaseInstance(instance, this);
    Util::pluginObj.remove("activeConListener");
    Util::pluginObj.remove("setStageMusic");
    // Goes by the static handle, so nothing is done when MissionLogic has already gone.
    if (MissionLogic::instance)
        MissionLogic::instance->removeEventListener(MissionLogic::EVENT_MISSION_MODIFY,
                                                    bind(&C::missionModifyHandle));
    user = nullptr;
    zw = nullptr;
    initShowMoster = nullptr;
    Object::dispose();
}

// Leaves zw in place: the old world stays until buildWorld() disposes it. Clearing the UI is
// guarded because the references below must be reset even when it throws.
void ShowStageLogic::turnStageHandle() {
    GameUtil::removeHoldStateChangeListener(bind(&C::holdChangeHandle));
    guardedStep("turnStageHandleErr:", [] { GameUtil::disposeUI(); });
    user = nullptr;
    npcs_.activeConCatch = nullptr;
    initShowMoster = nullptr;
}

// Mission progress is written into the stage record only during a fight; in a town, on the map or
// in a house the event is ignored.
void ShowStageLogic::missionModifyHandle(const Event&) {
    if (StageKinds::isFight(uiType)) saveStageInfo();
}

// `names` is a list split at "|", and one exact match is enough: with "A|B" a stage named B gives
// true. A stage without a name matches nothing.
bool ShowStageLogic::checkShowConStage(std::string_view names) const {
    const Value name = stageObj.opt("name");
    for (const std::string& one : text::split(names, "|")) {
        if (name.isPresent() && name == one) return true;
    }
    return false;
}

// Gives null, not an empty list, both when there are no rows and when none is in the group, so
// callers have one case to test. A given `arr` takes the place of the stage's own rows.
Value ShowStageLogic::getStageGroupArr(const Value& groupID, const Value& arr) const {
    const Value rows = arr.isPresent() ? arr : stageObj.opt("arr");
    if (!rows.isList()) return nullptr;
    const Value found = Value::list();
    for (const Value& row : lastFirst(rows)) {
        if (row.opt("group") == groupID) found.push(row);
    }
    return found.size() > 0 ? found : Value(nullptr);
}

// The last matching row wins, since the loop does not stop at a hit: of two rows with id 7 the
// later is returned. Null when none matches.
Value ShowStageLogic::getStageObjById(const Value& warid, const Value& arr) const {
    Value found = nullptr;
    for (const Value& row : (arr.isPresent() ? arr : stageObj.opt("arr")).items()) {
        // A row with both spellings counts by the capitalised one: warID 7 beside warid 9 is found
        // as 7.
        const Value id = row.opt("warID").isPresent() ? row.opt("warID") : row.opt("warid");
        if (id == warid) found = row;
    }
    return found;
}

Value ShowStageLogic::getCurrStageInfo() const {
    return ShowCurrScriptLogic::getInstance()->currGameStageInfo;
}

void ShowStageLogic::saveStageInfo() {
    ShowCurrScriptLogic::getInstance()->saveCurrGameStageInfo();
}

// False from buildWorld() means there is no scene to fill: the map, a house, or a missing library.
void ShowStageLogic::init() {
    bool isBuilt = false;
    try {
        isBuilt = buildWorld();
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("场景初始化异常了啊:{}", error.what()));
        // A build that threw may still have made a world, for instance when placing the monsters
        // failed, so the later steps are tried on what there is. They must therefore cope with a
        // null zw.
        isBuilt = true;
    }
    if (!isBuilt) return;

    guardedStep("ShowStageLogicInitErr:", [] { ChuanSongMenLogic::getInstance()->show(); });
    guardedStep("ShowStageLogicInitErr:", [this] { placeFollowers(); });
    guardedStep("ShowStageLogicInitErr:", [this] { placePartners(); });
}

// The order matters: the old world and hero go before the early returns, so the map and the houses
// are entered with zw and user null, and makeWorld() must precede the steps that use zw.
bool ShowStageLogic::buildWorld() {
    if (stageObj.opt("music").isPresent()) {
        const auto video = ZPlaneVideo::instance;
        // Scene music waits for a running video to finish, so that the two do not sound together.
        if (video && video->isPlaying()) {
            video->addFinListener(bind(&C::initMusic));
        } else {
            initMusic();
        }
    }
    isATalk = true;
    if (zw) zw->dispose();
    zw = nullptr;
    if (user) {
        user->dispose();
        // RoleInfo's hero is cleared only if it is still this one; a different hero set there in
        // the meantime is kept.
        if (RoleInfo::getInstance()->user() == user) RoleInfo::getInstance()->setUser(nullptr);
        user = nullptr;
    }
    RoleInfo::getInstance()->removeEventListener(RoleInfo::EVENT_ADD_FOLLOWER, bind(&C::addFollowerHandle));

    // The map and the houses are drawn by plugins and get no ZWorld. False also keeps init() from
    // adding portals and followers to them.
    if (uiType == StageKinds::kWorldMap || StageKinds::isHouse(uiType)) {
        guardedStep("ShowStageLogicError:", [this] {
            uiType == StageKinds::kWorldMap ? void(Util::callPlugin("showMap"))
                                            : void(Util::plugin("showHome")());
        });
        return false;
    }

    const auto assets = ZAssetManager::getInstance();
    const Value lib = assets->getLibObj(stageModel_);
    if (lib.isAbsent()) {
        Log::debug(fmt::format("没有找到场景数据:{}", stageModel_), Log::ERROR);
        return false;
    }
    // A copy, so that falling back to "root" leaves stageMC_ as it was.
    std::string clip = stageMC_;
    if (assets->getMCObject(lib, clip).isAbsent()) {
        Log::debug(fmt::format("没有在{}中找到:{}", stageModel_, clip), Log::ERROR);
        clip = "root";
    }
    keepMapPosition();
    registerStepSounds();
    makeWorld(lib, clip);
    setUpWorld();
    placeMonsters();
    placeNPCs();
    if (userLib_) getUser(userLib_);
    return true;
}

// Stores the present map record inside itself as `pmo`. The old `pmo` is taken out of the copy
// first, or each save would nest one level deeper: {x: 10, pmo: {x: 5}} saves pmo as {x: 10}.
// Without an x there is no position to keep.
void ShowStageLogic::keepMapPosition() {
    const auto role = RoleInfo::getInstance();
    const Value mapObj = role->mapObj;
    if (mapObj.opt("x").isAbsent()) return;
    const Value previous = mapObj.shallowCopy();
    previous.remove("pmo");
    role->saveMapObj(kMapSaveDelayMs, Value::record({{"pmo", previous}}));
}

void ShowStageLogic::makeWorld(const Value& lib, std::string_view clip) {
    zw = make<ZWorld>(lib, clip);
    zw->noAutoCameraScaleMove = true;
    zw->isTouchEventIn = true;
    zw->flushDepthEnable = true;
    zw->addEventListener(ZWorld::EVENT_IN, bind(&C::inHandle));
    // Index 0 puts the world behind all that root already holds. The near-death overlay in
    // Death.cpp relies on the world's index, placing itself one above it.
    Util::root()->addChildAt(zw, 0);

    if (StageKinds::isFight(uiType)) {
        ZFightUI::getInstance()->setWarty(stageObj.opt("warty"));
        ParseMosterLogic::getInstance()->init();
    }
    zw->addAllAutoCameraScale();
}

void ShowStageLogic::setUpWorld() {
    if (const Value floorY = stageObj.opt("defFloorY"); floorY.isPresent()) {
        // One height serves as floor and as every line, with no depth between them, so the scene
        // has a single lane. A defFloorY of 400 at a powerScale of 2 gives 800.
        const double y = floorY.toNumber() * Util::powerScale;
        zw->line = y;
        zw->setFloor(y);
        zw->line1 = y;
        zw->line2 = y;
        zw->setFloorHeight(0);
    }
    if (const Value scale = stageObj.opt("s"); scale.isPresent()) {
        zw->cameraScale(scale.toNumber(), kNaN, kNaN, 1, 1);
        zw->setSrcCamerScale(scale.toNumber());
    }
    if (const Value weather = stageObj.opt("weather"); weather.isPresent())
        GameUtil::playWeather(weather.str());

    if (StageKinds::isFight(uiType)) {
        zw->isTouchIn = false;
    } else if (uiType == StageKinds::kTown) {
        zw->isJumpLine = false;
        disableClosedIcons();
    }
    if (Util::isShowLight()) {
        const Value light = stageObj.opt("light");
        // The stage record's light goes before the type that the scene clip carries; with neither,
        // the world's light is left alone.
        const Value type = light.isPresent() ? light : zw->mcObj.opt("property").opt("stageType");
        if (type.isPresent()) zw->setLightType(type.toInt());
    }
}

void ShowStageLogic::disableClosedIcons() {
    // An icon area leads to the scene of its name, and is shut while that scene is not open.
    const Value table = ZAssetManager::getInstance()->getLibObj("ditupeizhibiao.jobj");
    for (const Value& group : zw->areaBorders) {
        for (const auto& [name, areas] : group.entries()) {
            // The size check guards areas[0] below, the one area of the name that gets the flag.
            if (!text::contains(name.view(), "ico") || areas.size() == 0) continue;
            const Value row = table.opt(name);
            // A name without a row in the table counts as closed, just like one whose condition
            // fails.
            if (row.isAbsent() || !GameUtil::checkCon(row.opt("con"))) areas[0].set("disable", true);
        }
    }
}

// Both lists are copied into one vector before anything is added, so addFollower() may change the
// sources without upsetting the loop. The player's own followers come before the stage's, and one
// that fails does not hold up the others.
void ShowStageLogic::placeFollowers() {
    std::vector<Value> followers = lastFirst(RoleInfo::getInstance()->getShowFollowerArr());
    const std::vector<Value> stageFollowers = lastFirst(getCurrStageInfo().opt("farr"));
    followers.insert(followers.end(), stageFollowers.begin(), stageFollowers.end());
    for (const Value& follower : followers) guardQuietly([&] { addFollower(follower); });
}

// Brings in the partner of each equipped soul that is not dead. The check of zw covers a build
// that threw before the world was made.
void ShowStageLogic::placePartners() {
    if (stageObj.opt("followerEnable") == kFollowerOff || !zw) return;

    const auto role = RoleInfo::getInstance();
    for (const Value& slot : role->getEquipItem().items()) {
        const Value soulId = slot.opt("soulId");
        if (soulId.isAbsent()) continue;
        const Value soul = role->getSoul(soulId.str());
        if (soul.isAbsent() || checkSoulDie(soul)) continue;

        // ParseMosterLogic is set up by makeWorld() for fights only, so elsewhere it may be
        // missing and the entry is then empty.
        const Value entry =
            ParseMosterLogic::instance ? ParseMosterLogic::instance->getFightInfoByID(soulId.str()) : Value();
        const auto partner = role->addZhaohuan(soulId.str(), user, false, entry.opt("mcName").str());
        // In a fight the partner keeps the behaviour that addZhaohuan() gave it. Elsewhere it is
        // told to trail the hero and seek no targets, and both are set before start() so that they
        // hold from its first move.
        if (!partner || StageKinds::isFight(uiType)) continue;
        const auto ai = partner->getAi();
        if (!ai) continue;
        ai->follow(user);
        ai->setIsFindTarget(false);
        ai->start();
    }
}

}  // namespace quorin
