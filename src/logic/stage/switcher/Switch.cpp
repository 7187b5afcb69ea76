/*
 * Takes the game from one stage to another, given a scene id, a war id or both. parse lets others
 * take over or hold the request, releases the old stage and sets a timer; continueParse then finds
 * the scene's row in the map table. enterScene copies that row, has one of its war rows merged in
 * and hands the result to ShowStageLogic::initLoad. The wanted ids wait in switching_, so a step
 * that must load something first can start over through parse.
 */
#include "logic/stage/ShowCurrScriptLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/ui/RoundSkillIco.h"
#include "game/world/ZWorld.h"
#include "logic/rules/StageHooks.h"
#include "logic/rules/UIState.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/TextureRestores.h"
#include "tooles/util/UIType.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

using C = ShowCurrScriptLogic;

// The two lookups by war id are static, so their lambdas take the instance only to fit the method
// form and ignore it.
const auto kClass =
    defineClass<C, EventDispatcher>("logic.ShowCurrScriptLogic")
        .staticFunction("getInstance", C::getInstance)
        .staticProperty("instance", [] { return C::instance; })
        .constant("EVENT_TURN_STAGE", C::EVENT_TURN_STAGE)
        .constant("EVENT_START", C::EVENT_START)
        .method("parse", &C::parse, {{}, {}, true, false})
        .method("setCurrGameStageInfo", &C::setCurrGameStageInfo, {{}, true})
        .method("saveCurrGameStageInfo", &C::saveCurrGameStageInfo)
        .method("setFightObj", &C::setFightObj)
        .method("getFightObj", &C::getFightObj)
        .method("removeFightObj", &C::removeFightObj)
        .method("saveFightObj", &C::saveFightObj)
        .method("addWarFollower", &C::addWarFollower)
        .method("removeWarFollower", &C::removeWarFollower)
        .method("getSceneObjByWarID", [](C&, const MaybeText& id) { return C::getSceneObjByWarID(id); })
        .method("waridToSceneid", [](C&, const MaybeText& id) { return C::waridToSceneid(id); })
        .property("user", &C::user)
        .property("stageObj", &C::stageObj)
        .field("currGameStageInfo", &C::currGameStageInfo)
        .field("outingWarID", &C::outingWarID)
        .field("outingSceneID", &C::outingSceneID)
        .field("isEffectFin", &C::isEffectFin)
        .field("isSaveStageInfo", &C::isSaveStageInfo)
        .field("isDebug", &C::isDebug)
        .field("isFlush", &C::isFlush);

constexpr double kContinueDelayMs = 100;
/// A scene id given as a war id is entered again this much later, on the game clock.
constexpr double kSceneAsWarDelayMs = 10;
constexpr std::string_view kMapTable = "ditupeizhibiao.jobj";
/// The war id that matches no war row, and so picks a scene's first one.
constexpr std::string_view kNoWarID = "??";
// clang-format off
constexpr std::string_view kWarListMissing = "加载：{}文件没有成功，具体为什么没有成功我现在也不是很清楚:(,正在查找这里的bug，你现在只能先重启下游戏就好啦！";
// clang-format on

MaybeText fallbackWarID() {
    const Value named = Util::staticObj.opt("错误跳转场景");
    return named.isPresent() ? named.str() : std::string(C::kFallbackWarID);
}

std::string idText(const MaybeText& id) {
    return id ? *id : "null";
}

std::string jsonOrEmpty(const Value& value) {
    std::string text;
    guardQuietly([&] { text = json::stringify(value); });
    return text;
}

}  // namespace

Ref<ShowCurrScriptLogic> ShowCurrScriptLogic::instance;

Ref<ShowCurrScriptLogic> ShowCurrScriptLogic::getInstance() {
    return Util::managedInstance(instance);
}

// The texture listener is registered outside this object, so dispose must remove it.
// EVENT_TURN_STAGE comes from the object itself, sent by releaseScene.
void ShowCurrScriptLogic::construct() {
    registerCommands();
    Util::pluginObj.set("setFightObj", bind(&C::setFightObj));
    Util::pluginObj.set("getFightObj", bind(&C::getFightObj));
    Util::pluginObj.set("userLevelup", bind(&C::userLevelup));
    Util::addTexturRestoryListener(bind(&C::textureRestory));
    addEventListener(EVENT_TURN_STAGE, bind(&C::turnStageHandle));
}

Ref<ZGameSprite> ShowCurrScriptLogic::user() const {
    return ShowStageLogic::instance ? ShowStageLogic::instance->user : nullptr;
}

Value ShowCurrScriptLogic::stageObj() const {
    return ShowStageLogic::instance ? ShowStageLogic::instance->stageObj : Value();
}

// Either id may be missing: continueParse can find the scene from the war id, and enterScene a war
// id from the scene. The early returns before leaveStage do not release the old stage here. Steps
// that resume a switch pass false for isDisposeAll, because the release has already been done.
void ShowCurrScriptLogic::parse(const MaybeText& sceneID, const MaybeText& warID, bool isDisposeAll,
                                bool isSave) {
    if (isSave) {
        // A new role has no record yet, and must come back where its first switch takes it.
        if (!currGameStageInfo.isRecord()) currGameStageInfo = Value::record();
        // Saved before the checks, so the record names the new place even if the switch is then
        // held or taken over.
        currGameStageInfo.set("sceneID", sceneID);
        currGameStageInfo.set("warID", warID);
        saveCurrGameStageInfo();
    }
    if (GameUtil::turnStageCheck(sceneID, warID)) return;

    const auto stage = ShowStageLogic::instance;
    // The fight's status has to be saved while its world still exists; releaseScene disposes
    // ZWorld.
    if (stage && StageKinds::isFight(stage->stageObj.opt("uiType").str()) && ZWorld::instance)
        ParseMosterLogic::getInstance()->saveCurrStatus(true);
    Util::pauseAll(false);

    if (SaveLogic::getInstance()->getObject("isDie").truthy()) {
        ShowStageLogic::getInstance()->dieContinue(warID);
        isSaveStageInfo = true;
        return;
    }
    if (ShowMapLogic::instance) return ShowMapLogic::instance->inEffect(sceneID, warID);
    // isHeld comes first, so that asking again for a switch already held does not call the
    // interceptors a second time.
    if (isHeld(sceneID, warID) || isHeldByInterceptor(sceneID, warID)) return;

    // Must precede disposeAll: leaveStage passes on GameUtil::currUIType, which releaseScene
    // resets.
    leaveStage(warID);
    if (isDisposeAll && !switching_.isFirst) disposeAll();
    switching_.isFirst = false;
    switching_.pSceneID = sceneID;
    switching_.pWarID = warID;

    // Stops after the release and logs how many children the root still has, without entering the
    // next stage.
    if (isMemoryDebug) {
        if (ZLoading::instance) ZLoading::disposeInstance();
        Log::debug(fmt::format("场景上的显示对象个数:{}", Util::root()->numChildren()));
        return;
    }
    ZLoading::getInstance()->show();
    // A later switch replaces a pending one: with parse at 0 and at 60 ms, continueParse runs
    // once, at about 160 ms, with the later ids.
    Timer::clear(switching_.delayContinue);
    switching_.delayContinue = Timer::setTimeout(bind(&C::continueParse), kContinueDelayMs);
}

// Two missing ids compare as equal, so without the isSomethingHeld test a request with no ids
// would count as held whenever nothing is.
bool ShowCurrScriptLogic::isHeld(const MaybeText& sceneID, const MaybeText& warID) const {
    // A held switch is repeated by its holder with both of its ids; until then the same switch is ignored.
    const bool isSomethingHeld = outingWarID || outingSceneID;
    return isSomethingHeld && outingWarID == warID && outingSceneID == sceneID;
}

// Asks turnStageV from last to first until one answer is truthy. It walks a copy, so an
// interceptor may change turnStageV meanwhile.
bool ShowCurrScriptLogic::isHeldByInterceptor(const MaybeText& sceneID, const MaybeText& warID) {
    if (GameUtil::turnStageV.empty()) return false;

    // Set before anyone is asked, so that an interceptor which calls parse with the same ids is
    // stopped by isHeld. They stay set while the switch is held; otherwise leaveStage clears them.
    outingWarID = warID;
    outingSceneID = sceneID;
    std::vector<Function> interceptors = GameUtil::turnStageV;
    std::ranges::reverse(interceptors);
    for (const Function& interceptor : interceptors) {
        // If both calls below fail, this stays empty and the next interceptor is asked.
        Value answer;
        // Screens register their parameterless dispose here; one that cannot take the id is asked without.
        if (!guardQuietly([&] { answer = interceptor(warID); }))
            guardQuietly([&] { answer = interceptor(); });
        if (answer.truthy()) return true;
    }
    return false;
}

void ShowCurrScriptLogic::leaveStage(const MaybeText& warID) {
    Util::setCurrUIType(GameUtil::currUIType);
    outingWarID.reset();
    outingSceneID.reset();
    if (RoleInfo::instance) RoleInfo::instance->isAutoSkillEffectLoad = false;
    RoundSkillIco::forceHidden = false;
    Log::debug(fmt::format("warID:{}", idText(warID)));
    if (ChuanSongMenLogic::instance && ChuanSongMenLogic::instance->isstop)
        Log::debug("如果不是通过命令直接跳转了场景，就是出了异常了", Log::TIP);
}

// Can run more than once for one switch: without the map table it only requests it, and
// mapTableLoaded starts over. If the scene id is missing or has no row, waridToSceneid is asked
// for the war id's scene. With no scene, war "w1" and an entry from "w1" to "s3", the row is
// table["s3"].
void ShowCurrScriptLogic::continueParse() {
    Timer::clear(switching_.delayContinue);
    switching_.delayContinue = 0;
    if (!currGameStageInfo.isRecord()) currGameStageInfo = Value::record();

    const MaybeText fallback = fallbackWarID();
    const Value table = ZAssetManager::getInstance()->getLibObj(kMapTable);
    if (table.isAbsent()) {
        ZAssetManager::getInstance()->addLoad(kMapTable, Util::vmDir, bind(&C::mapTableLoaded));
        ZAssetManager::getInstance()->loadStart();
        return;
    }

    MaybeText sceneID = switching_.pSceneID;
    const MaybeText warID = switching_.pWarID;
    if (!sceneID && warID) sceneID = table.opt("waridToSceneid").opt(*warID).maybeText();
    if (!sceneID) return enterWithoutScene(table, warID, fallback);

    Value row = table.opt(*sceneID);
    if (row.isAbsent() && warID) {
        sceneID = table.opt("waridToSceneid").opt(*warID).maybeText();
        if (sceneID) row = table.opt(*sceneID);
    }
    if (!row.isRecord()) {
        // The second lookup may have emptied sceneID, so the message uses the ids that were asked
        // for.
        Log::debug(fmt::format("没有找到场景:{}", warID ? *warID : idText(switching_.pSceneID)), Log::ERROR);
        // Without this test, a fallback id that has no row itself would send parse round for ever.
        if (warID != fallback) parse({}, fallback);
        return;
    }
    enterScene(row, *sceneID, warID);
}

// The table joins the hold list that releaseScene passes to the asset manager's disposeAll. The
// old stage is already released, hence the false.
void ShowCurrScriptLogic::mapTableLoaded(const Value& table) {
    if (table.isPresent()) GameConnect::getInstance()->addHoldLibArr(table);
    parse(switching_.pSceneID, switching_.pWarID, false);
}

void ShowCurrScriptLogic::enterWithoutScene(const Value& table, const MaybeText& warID,
                                            const MaybeText& fallback) {
    if (warID && table.opt(*warID).isRecord()) {
        // A scene id given as a war id.
        const std::string sceneID = *warID;
        // The id is copied because warID refers to a local of continueParse, and self keeps the
        // object alive until the timeout runs.
        ZSetTimeout::setTimeout([this, self = Ref<C>(this), sceneID] { parse(sceneID, {}, false); },
                                kSceneAsWarDelayMs);
        return;
    }
    Log::debug(fmt::format("没有找到场景:{}", idText(warID)), Log::ERROR);
    if (warID != fallback) parse({}, fallback);
}

// Works on a clone because the war row's fields are merged into the stage later and must not reach
// the map table. sceneObj still refers to the unmerged row.
void ShowCurrScriptLogic::enterScene(const Value& row, const std::string& sceneID, MaybeText warID) {
    const Value stage = Util::clone(row);
    stage.set("sceneObj", row);
    StageKinds::capitaliseIds(stage);
    const Value parseObj = Value::record({{"stage", stage}});

    if (!warID) warID = stage.opt("warID").maybeText();
    if (!warID && stage.opt("model").isAbsent()) warID = std::string(kNoWarID);
    if (!warID) {
        // A scene with a model of its own, such as a town.
        parseObj.set("warID", sceneID);
        checkDisposeLib(stage);
        ShowStageLogic::getInstance()->initLoad(parseObj, bind(&C::initStageFin), parseObj);
        return;
    }

    parseObj.set("warID", *warID);
    parseObj.set("sceneID", sceneID);
    if (stage.opt("arr").isPresent()) return chooseWarRow(parseObj, stage.opt("arr"));

    currLoadJobj = PinYinUtil::toPinyin(sceneID) + ".jobj";
    const Value rows = ZAssetManager::getInstance()->readJson(
        fmt::format("res/{}/zhanchangbiao/stage_{}", Util::vmDir, currLoadJobj));
    loadStageInfoRet(rows, parseObj);
}

void ShowCurrScriptLogic::loadStageInfoRet(const Value& rows, const Value& parseObj) {
    if (rows.isAbsent()) {
        Util::showErrToStage(fmt::format(kWarListMissing, currLoadJobj));
        Util::saveSDK("程序异常", Value::record({{"加载异常", currLoadJobj}}));
        return;
    }
    const Value stage = parseObj["stage"];
    try {
        if (StageKinds::isFight(stage.opt("sceneObj").opt("uiType").str())) formatWarArr(rows, false);
        if (!Util::isStoryDebug) checkWarCon(rows);
        stage.set("arr", rows);
        // The rows were changed in place: the next read must find the file as it is.
        ZAssetManager::getInstance()->disposeLib(rows);
    } catch (const std::exception& error) {
        return reportWarListError(error.what(), parseObj, rows);
    }
    chooseWarRow(parseObj, rows);
}

void ShowCurrScriptLogic::chooseWarRow(const Value& parseObj, const Value& rows) {
    try {
        setCurrStageProperty(parseObj);
    } catch (const std::exception& error) {
        reportWarListError(error.what(), parseObj, rows);
    }
}

void ShowCurrScriptLogic::reportWarListError(std::string_view error, const Value& parseObj,
                                             const Value& rows) {
    Log::debug(fmt::format("这里的问题一定要找到:{}", error), Log::ERROR);
    std::string text =
        fmt::format("出错误了，这里的bug正在排查中，暂时您只能先重启下游戏了:P,{} 报错提示信息:{} jsonStr:{}",
                    currLoadJobj, error, jsonOrEmpty(parseObj));
    std::string rowsText;
    if (guardQuietly([&] { rowsText = json::stringify(rows); })) text += " libStr:" + rowsText;
    Util::showErrToStage(text);
    Util::saveSDK("程序异常", Value::record({{"加载异常", text}}));
}

void ShowCurrScriptLogic::setCurrStageProperty(const Value& parseObj) {
    const Value stage = parseObj["stage"];
    // These belong to the war row alone.
    for (const Key key : {Key("csm"), Key("outl"), Key("outr"), Key("nodisposelib"), Key("weather")})
        stage.remove(key);

    const Value rows = stage["arr"];
    Value chosen;
    // There is no break, since every row needs its ids capitalised. Going from last to first lets
    // the first of several matches win: with matches at 0 and 2, chosen is row 2, then row 0.
    for (const Value& row : lastFirst(rows)) {
        StageKinds::capitaliseIds(row);
        if (row["warID"] == parseObj.opt("warID")) chosen = row;
    }
    if (chosen.isAbsent()) {
        if (parseObj.opt("warID").isPresent())
            Log::debug(fmt::format("未找到默认ID:{}的场景，强制使用第一条战场数据当初始场景。",
                                   parseObj["warID"].str()),
                       Log::ERROR);
        chosen = rows[0];
        if (!chosen.isRecord()) throw Error("没有可用的战场数据");
        // The id of the row really used replaces the one asked for, so that initLoad gets an id
        // and a stage that agree.
        parseObj.set("warID", chosen["warID"]);
    }
    // The war row wins over a scene field of the same name. checkDisposeLib has to come after
    // this, because nodisposelib was removed above and can only come from the war row.
    for (const auto& [key, value] : chosen.entries()) stage.set(key, value);
    checkDisposeLib(stage);
    ShowStageLogic::getInstance()->initLoad(parseObj, bind(&C::initStageFin), parseObj);
}

// With nodisposelib set, collects the names in loadv that GameConnect does not hold. The list is
// emptied first, so that one stage's names do not carry over to the next.
void ShowCurrScriptLogic::checkDisposeLib(const Value& stage) {
    nextPreload.clear();
    if (!stage.opt("nodisposelib").truthy()) return;

    const auto connect = GameConnect::getInstance();
    for (const Ref<LoadEntry>& entry : ZAssetManager::getInstance()->loadv()) {
        if (!connect->checkIsHodLib(entry->fileName)) nextPreload.push_back(entry->fileName);
    }
}

}  // namespace quorin
