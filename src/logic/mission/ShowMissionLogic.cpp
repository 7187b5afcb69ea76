/*
 * Ties the open mission rows to the stage: it loads their stories, hangs rows on NPCs, plays them
 * and passes their end on to MissionLogic. A stage calls initLoad, then init, then start, and all
 * three work on storyIDObj_, whose entries hold a row, its story's lines and whether it starts by
 * itself. Afterwards registry events bind and unbind rows, while won fights and bag changes can
 * finish them. Stories and talks come back through missionFin. While the game is held they can
 * wait in two parked lists, which checkStartTalk empties.
 */
#include "logic/mission/ShowMissionLogic.h"

#include <algorithm>

#include "game/role/RoleInfo.h"
#include "logic/mission/MissionLogic.h"
#include "logic/mission/MissionRows.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "platform/storage/File.h"
#include "runtime/Event.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using namespace missionrows;

constexpr std::string_view kMapStory = "map:";
constexpr std::string_view kTalkStory = "对话:";
// A talk row has no file to name its entry after, so the entry goes under this key.
constexpr std::string_view kTalkSlot = "对话";
constexpr double kNpcCheckDelayMs = 100;
// start() plays only entries of this type. An entry without it waits for its NPC.
constexpr int kStartsByItself = 1;
constexpr std::string_view kKillItem = "怪物";

/// The arguments of the finish for a row: a story or talk that ends has ended in a win.
Value wonEnd(const Value& mo) {
    // The order follows the first two parameters of missionFin, which the list is applied to.
    return Value::list({mo, true});
}

bool isTalk(std::string_view storyId) {
    return storyId.find(kTalkStory) != std::string_view::npos;
}

/// Whether the talk that holds the game is the one with the mission's own NPC, which asks for the mission's
/// talk itself and goes on into it: parked, it would wait for its own end.
bool isAskedByRunningTalk(const Value& call) {
    const auto talks = ShowTalkLogic::instance;
    if (!talks || !talks->isTalking || !call.isList() || call.size() == 0) return false;
    // `call` is the argument list built by playMission, which puts the row first.
    const Value npcId = call[0].opt("npcId");
    return npcId.isPresent() && talks->currTalkObj.opt("id") == npcId;
}

/// Whether a completion string asks for kills. Kills are not in the bag: the completion test lets them pass,
/// and the won fight of the row's stage is what finishes such a row. A bag change in that stage, as the
/// settlement of a fight that was lost or left, must not.
bool asksForKills(const Value& autoFin) {
    return std::ranges::any_of(items(autoFin), [](const Item& item) { return item.key == kKillItem; });
}

/// The stage's battlefield id and scene id.
Value stageParse() {
    const auto stage = ShowStageLogic::instance;
    return stage ? stage->parseObj : Value();
}

}  // namespace

Ref<ShowMissionLogic> ShowMissionLogic::instance;

Ref<ShowMissionLogic> ShowMissionLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowMissionLogic::construct() {
    const auto missions = MissionLogic::getInstance();
    // dispose() takes these same listeners off again, so one that is added here needs its
    // counterpart there.
    missions->addEventListener(MissionLogic::EVENT_ADD_MISSION, bind(&ShowMissionLogic::addMissionHandle));
    missions->addEventListener(MissionLogic::EVENT_REMOVE_MISSION,
                               bind(&ShowMissionLogic::removeMissionHandle));
    missions->addEventListener(MissionLogic::EVENT_MISSION_FIN, bind(&ShowMissionLogic::missionFinHandle));
    RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_MODIFY_PROP,
                                              bind(&ShowMissionLogic::modifyPropHandle));
}

void ShowMissionLogic::dispose() {
    // The timer and the parked lists go first, so that neither brings work to an instance that is
    // being taken apart.
    ZSetTimeout::clearTimeout(cnpc_);
    forgetParked();
    // The registry and the player record can outlive this instance: a disposed one must not finish rows.
    if (const auto missions = MissionLogic::instance) {
        missions->removeEventListener(MissionLogic::EVENT_ADD_MISSION,
                                      bind(&ShowMissionLogic::addMissionHandle));
        missions->removeEventListener(MissionLogic::EVENT_REMOVE_MISSION,
                                      bind(&ShowMissionLogic::removeMissionHandle));
        missions->removeEventListener(MissionLogic::EVENT_MISSION_FIN,
                                      bind(&ShowMissionLogic::missionFinHandle));
    }
    if (const auto role = RoleInfo::instance)
        role->removeEventListener(RoleInfo::EVENT_MODIFY_PROP, bind(&ShowMissionLogic::modifyPropHandle));
    Util::releaseInstance(instance, this);
    Object::dispose();
}

// ---- The stage's load, preparation and start ----

void ShowMissionLogic::disposeInit() {
    initStoryIDArr_.clear();
    initModelArr = Value::list();
    // A new record and not an emptied one: start() compares identities to notice that the stage it
    // is walking has gone.
    storyIDObj_ = Value::record();
}

void ShowMissionLogic::initLoad(const Value& request, const Function& callback, const Value& args) {
    // Comes before the rows are bound, so that missions taken automatically for this stage are
    // among the open ones.
    MissionLogic::getInstance()->addAutoMission(request);
    // Whatever was still waiting belongs to the stage before this one.
    forgetParked();
    loadFinRet_ = callback;
    loadFinArgas_ = args;
    loadedStories_ = Value::record();
    if (!storyIDObj_.isRecord()) storyIDObj_ = Value::record();

    if (debugStoryArr.isPresent()) {
        // The designer tool's story plays alone, and binds no mission.
        const Value rows = std::exchange(debugStoryArr, Value());
        storyIDObj_.set("debugStoryArr", Value::record({{"type", kStartsByItself}, {"arr", rows}}));
        // modelsArrived goes on to loadNextStory, which reports the load as done once no file is
        // left.
        StoryLogic::getLoadArr(rows, bind(&ShowMissionLogic::modelsArrived));
        return;
    }
    bindMissions(request);
    addFightStory();
    loadStories();
}

void ShowMissionLogic::bindMissions(const Value& request) {
    const auto missions = MissionLogic::getInstance();
    for (const std::vector<Value>& rows : openRows()) {
        // The try stands around one mission: a row that throws costs the rest of that mission's
        // rows, and the other missions are still bound.
        try {
            for (const Value& mo : rows)
                if (!missions->getIsFinMO(mo)) checkMO(mo, true, request);
        } catch (const std::exception& error) {
            Util::showErrToStage(fmt::format("MissionInitErr:{}", error.what()));
        }
    }
}

/// The story that the fight flow saved to play on entering the stage; its end finishes nothing.
void ShowMissionLogic::addFightStory() {
    const Value fightStory = SaveLogic::getInstance()->getObject("fightStoryId");
    if (fightStory.isAbsent() || fightStory.str().empty()) return;
    const std::string file = storyFile(fightStory.str());
    // A mission row may have listed the same file already, and once in the queue is enough.
    if (std::ranges::find(initStoryIDArr_, file) == initStoryIDArr_.end()) initStoryIDArr_.push_back(file);
    storyIDObj_.put(Value(file), Value::record({{"type", kStartsByItself}, {"storyId", fightStory}}));
}

void ShowMissionLogic::loadStories() {
    // With nothing to load, the caller's callback is due at once.
    if (initStoryIDArr_.empty()) {
        callLoadFin();
        return;
    }
    const auto assets = ZAssetManager::getInstance();
    // The reference held by the load callbacks keeps this instance alive until the files have
    // arrived.
    const Ref<ShowMissionLogic> self(this);
    for (auto file = initStoryIDArr_.rbegin(); file != initStoryIDArr_.rend(); ++file) {
        assets->addLoad(*file, storyFolder(*file), Function([self, name = *file](const Value& rows) {
            self->storyArrived(name, rows);
        }));
    }
    assets->loadQueue(bind(&ShowMissionLogic::loadProgress));
}

/// The job's folder, or the content variant's when it holds the file.
std::string ShowMissionLogic::storyFolder(const std::string& file) const {
    // The variant's folder is used only when one of the two lookups finds the file there;
    // otherwise the job's folder serves, file by file.
    if (Util::skewtype) {
        const std::string variant =
            fmt::format("{}/juqing/{}", Util::vmDir, PinYinUtil::toPinyin(*Util::skewtype));
        const std::string path = fmt::format("/res/{}/{}", variant, file);
        if (File(AssetNames::fullPath(path, false, true)).exists() ||
            File(AssetNames::fullPath(path, false, false)).exists())
            return variant;
    }
    return fmt::format("{}/juqing/{}", Util::vmDir, RoleInfo::getInstance()->job());
}

void ShowMissionLogic::storyArrived(const std::string& file, const Value& rows) {
    // A file that brought no list leaves no trace here. Its entry then stays without "arr", and
    // startEntry takes the way through playEntry.
    if (rows.isList() && loadedStories_.isRecord()) loadedStories_.set(Key(file), rows);
}

void ShowMissionLogic::loadProgress(double progress) {
    // The rows are worked on only when the whole queue is through; earlier progress reports are
    // ignored.
    if (progress == 1) loadNextStory();
}

/// One file at a time, from the end of the list: its rows go to its entry, and the models they need follow.
void ShowMissionLogic::loadNextStory() {
    while (!initStoryIDArr_.empty()) {
        const std::string file = initStoryIDArr_.back();
        initStoryIDArr_.pop_back();
        const Value rows = loadedStories_.opt(Key(file));
        const Value entry = storyIDObj_.opt(Key(file));
        // Files that did not load, or whose entry is gone, are passed over without stopping the
        // chain.
        if (!rows.isList() || !entry.isRecord()) continue;
        entry.set("arr", rows);
        // The return hands control to modelsArrived, which calls back in here, so the next file
        // waits for the models of this one.
        StoryLogic::getLoadArr(rows, bind(&ShowMissionLogic::modelsArrived));
        return;
    }
    callLoadFin();
}

void ShowMissionLogic::modelsArrived(const Value& models) {
    const std::vector<Value> list = listItems(models);
    for (auto model = list.rbegin(); model != list.rend(); ++model) initModelArr.push(*model);
    loadNextStory();
}

void ShowMissionLogic::callLoadFin() {
    // Both are taken out before the call. The callback thus runs once, and an initLoad started
    // from inside it keeps the values it sets.
    const Function fin = std::exchange(loadFinRet_, Function());
    const Value args = std::exchange(loadFinArgas_, Value());
    // A single argument is wrapped, because apply takes a list.
    if (fin) guardQuietly([&] { fin.apply(listItems(args.isList() ? args : Value::list({args}))); });
}

void ShowMissionLogic::init() {
    if (!storyIDObj_.isRecord()) return;
    for (const Value& entry : recordValues(storyIDObj_)) {
        // Only stories that start by themselves and have their rows are prepared; a row with an
        // NPC has no type and is left out.
        if (!entry.isRecord() || entry.opt("type").toInt() != kStartsByItself || !entry.opt("arr").isList())
            continue;
        // The result stays in the entry because startEntry asks it later whether it holds the
        // game.
        entry.set("sm", StoryLogic::getInstance()->init(entry["arr"], entry.opt("mo")));
    }
}

void ShowMissionLogic::start() {
    if (!storyIDObj_.isRecord()) return;
    const Value stage = storyIDObj_;
    bool isStarted = false;
    // `isStarted` turns true with the first story that plays, and startEntry treats the later ones
    // differently when the game is held.
    for (const Value& entry : recordValues(stage)) {
        // A story that changed the scene has taken this stage's entries with it.
        if (!storyIDObj_.same(stage)) return;
        if (!entry.isRecord() || entry.opt("type").toInt() != kStartsByItself) continue;
        if (startEntry(entry, isStarted)) isStarted = true;
    }
}

bool ShowMissionLogic::startEntry(const Value& entry, bool isStartedBefore) {
    const Value rows = entry.opt("arr");
    const Value mo = entry.opt("mo");
    // An entry without rows is played but answers false, so it does not use up the place of the
    // first story.
    if (!rows.isList()) {
        playEntry(entry);
        return false;
    }
    if (GameUtil::checkIsHold()) {
        // During a hold only the first story may try to start with isStartHoldInit set. A later or
        // refused one is parked if its own manager reports a hold; otherwise it falls through to
        // the normal start below.
        if (!isStartedBefore && playStory(rows, mo, true)) return true;
        const Value manager = entry.opt("sm");
        if (manager.isPresent() && manager["isHold"]().truthy()) {
            catchStoryArr_.push_back(entry);
            GameUtil::addHoldStateChangeListener(bind(&ShowMissionLogic::checkStartTalk));
            return false;
        }
    }
    playStory(rows, mo);
    return true;
}

/// A loaded story of a row, as the stage plays it; true when it was started.
bool ShowMissionLogic::playStory(const Value& rows, const Value& mo, bool isStartHoldInit) {
    const auto stories = StoryLogic::getInstance();
    // startMO is set before the story starts, and missionFin clears it when the story ends.
    stories->startMO = mo;
    checkStartMO(mo);
    return stories->start(rows, bind(&ShowMissionLogic::missionFin), wonEnd(mo), isStartHoldInit);
}

/// An entry without rows: a talk row, or a story whose file did not load, so that its row still finishes.
void ShowMissionLogic::playEntry(const Value& entry) {
    const Value mo = entry.opt("mo");
    if (mo.isPresent()) {
        StoryLogic::getInstance()->startMO = mo;
        checkStartMO(mo);
        // Goes through startMission so that the row reaches missionFin as any other does, even
        // though no story lines are at hand.
        startMission(mo, true);
        return;
    }
    // The fight story: its end finishes nothing.
    ShowTalkLogic::getInstance()->gotoStoryID(entry.opt("storyId").str(), bind(&ShowMissionLogic::missionFin),
                                              wonEnd(Value()));
}

// ---- Holding talks and stories back while the game is held ----

void ShowMissionLogic::checkStartTalk(const std::string& talkId, const Function& finRet, const Value& argas) {
    const Function listener = bind(&ShowMissionLogic::checkStartTalk);
    // An empty `talkId` means that nothing new is asked for, as when a change of the hold state
    // calls this. Only what is parked is looked at then.
    const Value given =
        talkId.empty() ? Value()
                       : Value::record({{"talkId", Value(talkId)}, {"finRet", finRet}, {"argas", argas}});
    if (GameUtil::checkIsHold() && !(given.isPresent() && isAskedByRunningTalk(argas))) {
        // The callback and its arguments are parked with the talk; without them the mission behind
        // it could not finish.
        if (given.isPresent()) checkStartTalkCatch_.push_back(given);
        GameUtil::addHoldStateChangeListener(listener);
        return;
    }
    // Parked stories go before parked talks, and one call plays only one of them. The listener
    // stays on, so the next change of the hold state takes the next.
    if (!catchStoryArr_.empty()) {
        const Value entry = catchStoryArr_.back();
        catchStoryArr_.pop_back();
        // A talk that comes now waits for the story's hold to end, rather than being lost.
        if (given.isPresent()) checkStartTalkCatch_.push_back(given);
        playStory(entry.opt("arr"), entry.opt("mo"));
        return;
    }
    Value next = given;
    if (next.isAbsent() && !checkStartTalkCatch_.empty()) {
        next = checkStartTalkCatch_.back();
        checkStartTalkCatch_.pop_back();
    }
    // With talks A and B parked, the end of a hold plays B and leaves the listener on for A. When
    // A is taken the list is empty, and the listener goes.
    if (next.isAbsent() || checkStartTalkCatch_.empty()) GameUtil::removeHoldStateChangeListener(listener);
    if (next.isAbsent()) return;
    ShowTalkLogic::getInstance()->gotoTalkID(next["talkId"].str(), next.opt("finRet").asFunction(),
                                             next.opt("argas"));
}

void ShowMissionLogic::forgetParked() {
    catchStoryArr_.clear();
    checkStartTalkCatch_.clear();
    // Once both lists are empty the listener has nothing to wait for, so the three are dropped
    // together.
    GameUtil::removeHoldStateChangeListener(bind(&ShowMissionLogic::checkStartTalk));
}

std::string ShowMissionLogic::storyFile(std::string_view storyId) const {
    // The result is both the file to load and the key of the entry in storyIDObj_; loadNextStory
    // can match the two only because both come from here.
    return fmt::format("jq_{}.jobj", PinYinUtil::toPinyin(storyId));
}

// ---- Binding rows ----

Value ShowMissionLogic::npcRecord(const Value& mo) {
    const auto stage = ShowStageLogic::instance;
    const Value npcId = mo.opt("npcId");
    // An absent result means that the row has no NPC or that the NPC is not on this stage. Callers
    // need `npcId` to tell the two apart.
    if (!stage || npcId.isAbsent() || !stage->initShowNPC.isRecord()) return Value();
    return field(stage->initShowNPC, npcId.str());
}

void ShowMissionLogic::checkMO(const Value& mo, bool isInit, const Value& parseObj) {
    // A row whose condition fails is not bound at all, and its follower does not join either.
    if (!GameUtil::checkCon(mo.opt("con"))) return;
    const auto role = RoleInfo::getInstance();
    // Stands before the stage tests, so the follower joins on whatever stage the row is bound.
    if (const Value follower = mo.opt("follower"); follower.isPresent()) role->addFollower(follower.str());

    const auto missions = MissionLogic::getInstance();
    // While a stage loads, its own request is passed in and goes before the data of the running
    // stage.
    const Value parse = parseObj.isPresent() ? parseObj : stageParse();
    const std::string storyId = mo.opt("storyId").str();
    const Value npc = npcRecord(mo);
    const bool hasNpc = mo.opt("npcId").isPresent();
    // A row without a completion string counts as met. Kills pass this test; addNpcMission is what
    // counts them.
    const bool targetsMet = mo.opt("autoFin").isAbsent() || missions->checkIsFin(mo["autoFin"].str(), mo);

    if (!storyId.empty() && mo.opt("stageId").isPresent()) {
        if (mo["stageId"].str() != parse.opt("warID").str() || (hasNpc && npc.isAbsent()) || !targetsMet)
            return;
        // During the load the story is only queued and its entry stored. With an NPC the entry
        // gets no type, so start() leaves it for the NPC to play.
        if (isInit) {
            const std::string file = isTalk(storyId) ? std::string(kTalkSlot) : storyFile(storyId);
            if (!isTalk(storyId)) initStoryIDArr_.push_back(file);
            const Value entry = Value::record({{"mo", mo}});
            if (!hasNpc) entry.set("type", kStartsByItself);
            storyIDObj_.put(Value(file), entry);
            if (hasNpc) addNpcMission(npc, mo);
        } else if (!hasNpc) {
            // The stage is already running, so there is no start() to wait for and the story plays
            // at once.
            ShowTalkLogic::getInstance()->gotoStoryID(storyId, bind(&ShowMissionLogic::missionFin),
                                                      wonEnd(mo));
        } else {
            addNpcMission(npc, mo);
        }
        return;
    }
    if (!storyId.empty()) {
        if (npc.isAbsent() || !targetsMet) return;
        if (isInit && !isTalk(storyId)) {
            // The story is loaded ahead because the player may speak to the NPC at any time. The
            // entry has no type, so it does not start by itself.
            initStoryIDArr_.push_back(storyFile(storyId));
            storyIDObj_.put(Value(storyFile(storyId)), Value::record({{"mo", mo}}));
        }
        addNpcMission(npc, mo);
        return;
    }
    if (npc.isPresent()) addNpcMission(npc, mo);
}

void ShowMissionLogic::addNpcMission(const Value& npc, const Value& mo) {
    // A row whose kills, items or equipment still fall short is not queued on the NPC.
    if (!MissionLogic::getInstance()->checkAutoFinLogic(mo)) return;
    if (!npc.opt("mission").isList()) npc.set("mission", Value::list());
    const Value queued = npc["mission"];
    // The same row can be bound more than once, and a second copy would outlive the single removal
    // in removeMO.
    if (queued.as<List>()->contains(mo)) return;
    queued.push(mo);
    // The row is queued even when there is no display object to mark.
    if (const auto d = npc.opt("d").as<DisplayObject>()) DisplayToWorldFloor::setMissionObj(d, mo);
}

void ShowMissionLogic::removeMO(const Value& mo) {
    try {
        const Value npc = npcRecord(mo);
        const auto d = npc.opt("d").as<DisplayObject>();
        if (!d) return;
        const Value queued = npc.opt("mission");
        if (queued.isList()) queued.as<List>()->remove(mo);
        // The marker passes to the first row still queued: with A and B waiting, the removal of A
        // shows B. Null stands for an empty queue.
        DisplayToWorldFloor::setMissionObj(d, queued.size() > 0 ? queued[0] : Value(nullptr));
    } catch (const std::exception&) {
        // A marker that cannot be taken down goes with its stage.
    }
}

void ShowMissionLogic::addMissionHandle(const Event& event) {
    const std::vector<Value> rows = listItems(event.data);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // A failing row is logged, and the remaining rows of the event are still bound.
        try {
            checkMO(*it, false);
        } catch (const std::exception& error) {
            Log::debug(fmt::format("addMissionRetErr:{}", error.what()), Log::ERROR);
        }
    }
}

void ShowMissionLogic::removeMissionHandle(const Event& event) {
    const std::vector<Value> rows = listItems(event.data);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) removeMO(*it);
}

void ShowMissionLogic::missionFinHandle(const Event& event) {
    // This event carries a single row, where the ones for adding and removing carry lists.
    removeMO(event.data);
}

// ---- Playing and finishing ----

void ShowMissionLogic::startMission(const Value& mo, bool isWin, const Function& finRet, const Value& argas) {
    if (mo.isAbsent()) {
        Log::debug("不能启动任务，因为任务为空", Log::ERROR);
        return;
    }
    getInstance()->playMission(mo, isWin, finRet, argas);
}

void ShowMissionLogic::playMission(const Value& mo, bool isWin, const Function& finRet, const Value& argas) {
    startMissionFinRet_ = finRet;
    startMissionFinArgas_ = argas;
    const std::string storyId = mo.opt("storyId").str();
    // The order is that of missionFin's parameters, which receives this list when the story or
    // talk ends.
    const Value call = Value::list({mo, isWin, finRet ? Value(finRet) : Value(), argas});
    const Function fin = bind(&ShowMissionLogic::missionFin);
    // The prefix picks the route: "map:20" sends "20" to the plugin's map story, "对话:7" asks for
    // talk 7, and anything else plays as a story.
    if (storyId.starts_with(kMapStory)) {
        const std::string id = storyId.substr(kMapStory.size());
        Log::debug("触发大地图剧情:" + id);
        StoryLogic::getInstance()->startMO = mo;
        checkStartMO(mo);
        try {
            const Function mapStory = Util::pluginObj.opt("mapStoryStart").asFunction();
            // Thrown only to reach the catch below, so a plugin without this function is logged
            // like one that fails.
            if (!mapStory) throw std::runtime_error("mapStoryStart");
            mapStory(id, fin, call);
        } catch (const std::exception& error) {
            Log::debug(error.what(), Log::ERROR);
        }
        return;
    }
    if (storyId.starts_with(kTalkStory)) {
        // Of the three routes only this one can be parked while the game is held.
        checkStartTalk(storyId.substr(kTalkStory.size()), fin, call);
        return;
    }
    StoryLogic::getInstance()->startMO = mo;
    checkStartMO(mo);
    ShowTalkLogic::getInstance()->gotoStoryID(storyId, fin, call);
}

void ShowMissionLogic::checkStartMO(const Value& mo) {
    // Only rows of type "2" that have a story switch the automatic saving off; other rows leave
    // the setting as it is.
    if (mo.opt("missionType").str() != "2" || mo.opt("storyId").isAbsent()) return;
    Log::debug("当前剧情为循环剧情，取消当前场景的镜头自动存储功能", Log::TIP);
    if (ParseMosterLogic::instance) ParseMosterLogic::instance->isAutoSave = false;
}

void ShowMissionLogic::missionFin(const Value& mo, bool isWin, const Function& finRet, const Value& argas) {
    // Placed first so that the check is scheduled on every way out, a cancelled finish included.
    checkNpcLater();
    if (mo.isPresent()) {
        if (const auto found = cancelFin_.find(mo.opt("id").str()); found != cancelFin_.end()) {
            // A cancel mark is used up by one finish; the next finish of the same mission goes
            // through.
            cancelFin_.erase(found);
            return;
        }
    }
    StoryLogic::getInstance()->startMO = Value();
    if (startMissionFinRet_) {
        // Taken out before it is called, so a callback that starts another mission can leave its
        // own callback here.
        const Function pending = std::exchange(startMissionFinRet_, Function());
        // The caller's own callbacks: a failing one is passed over without a line in the log.
        guardQuietly([&] { pending.apply(listItems(startMissionFinArgas_)); });
    }
    const auto missions = MissionLogic::getInstance();
    if (mo.isAbsent()) {
        // A debug story has no row of its own. The named mission's head row stands in, and
        // finMission pays it without writing a result.
        if (!debugStoryID.empty()) {
            const Value head = missions->getMissionDataById(debugStoryID);
            if (head.isPresent())
                missions->finMission(head, isWin ? MissionLogic::kWon : MissionLogic::kFailed);
        }
        return;
    }
    // The result reaches MissionLogic before `finRet` runs, so the caller's callback sees the
    // state after the finish.
    missions->missionFin(mo, isWin);
    if (finRet) guardQuietly([&] { finRet.apply(listItems(argas)); });
}

void ShowMissionLogic::checkNpcLater() {
    // Every finish restarts the delay, so a burst leads to one check: finishes at 0 and 60 ms give
    // a single check at 160 ms.
    ZSetTimeout::clearTimeout(cnpc_);
    cnpc_ = ZSetTimeout::setTimeout(Function([] {
                                        // The stage is looked up when the timer fires, because it
                                        // may have been left or replaced in the meantime.
                                        const auto stage = ShowStageLogic::instance;
                                        if (stage && stage->uiType == "1" && stage->zw) stage->checkNpc();
                                    }),
                                    kNpcCheckDelayMs);
}

void ShowMissionLogic::addCancelFin(std::string_view missionID) {
    // This is a set, so marking a mission twice still cancels only one finish.
    cancelFin_.insert(std::string(missionID));
}

// ---- Finishing by the fight and by the bag ----

std::vector<std::vector<Value>> ShowMissionLogic::openRows() {
    const auto missions = MissionLogic::getInstance();
    std::vector<std::vector<Value>> open;
    for (const std::string& id : recordKeys(missions->getCurrMission())) {
        if (missions->getIsFin(id)) continue;
        const std::vector<Value> rows = listItems(missions->renwu.opt(Key(id)));
        if (rows.empty()) continue;
        // The rows are copied in reverse order, which lets callers finish rows and take missions
        // while they walk. The copy can go stale on the way, and the callers therefore ask
        // getIsFinMO again for each row.
        open.emplace_back(rows.rbegin(), rows.rend());
    }
    return open;
}

void ShowMissionLogic::checkFightFinMission(int) {
    const auto missions = MissionLogic::getInstance();
    const std::string sceneID = stageParse().opt("sceneID").str();
    for (const std::vector<Value>& rows : openRows()) {
        // A failure ends the rows of its mission; the other missions go on.
        try {
            for (const Value& mo : rows) {
                // An earlier row of this same walk may have ended this one. Rows with an NPC are
                // left to the talk with that NPC.
                if (missions->getIsFinMO(mo) || mo.opt("stageId").str() != sceneID ||
                    mo.opt("npcId").isPresent())
                    continue;
                if (mo.opt("autoFin").isPresent() && !missions->checkIsFin(mo["autoFin"].str(), mo)) continue;
                // A row with a story is finished by the end of the story; one without is finished
                // on the spot.
                if (mo.opt("storyId").isPresent())
                    startMission(mo, true);
                else
                    missionFin(mo, true);
            }
        } catch (const std::exception& error) {
            Log::debug(fmt::format("checkFightFinMission:{}", error.what()), Log::ERROR);
        }
    }
}

void ShowMissionLogic::modifyPropHandle() {
    const auto missions = MissionLogic::getInstance();
    const std::string sceneID = stageParse().opt("sceneID").str();
    for (const std::vector<Value>& rows : openRows()) {
        try {
            for (const Value& mo : rows) {
                // A row whose own reward changes the bag is being finished already.
                if (missions->isFinishing(mo) || missions->getIsFinMO(mo)) continue;
                // Only a completion string can be met by a change of the bag, so rows without one
                // are left to the fight or the story.
                if (mo.opt("autoFin").isAbsent() || mo.opt("npcId").isPresent()) continue;
                if (asksForKills(mo["autoFin"])) continue;
                // A row tied to a stage must be on the current one, while a row without `stageId`
                // can finish anywhere. checkFightFinMission is narrower and compares the scene in
                // either case.
                if (mo.opt("stageId").isPresent() && mo["stageId"].str() != sceneID) continue;
                if (!missions->checkIsFin(mo["autoFin"].str(), mo)) continue;
                if (mo.opt("storyId").isPresent())
                    startMission(mo, true);
                else
                    missionFin(mo, true);
            }
        } catch (const std::exception&) {
            // The next change of the bag tries again.
        }
    }
}

}  // namespace quorin
