/*
 * Sets up, resets and tears down the single object that holds a stage's monster waves and its
 * fight finish, and opens it to scripts, the plug-in table and debug commands. construct() does
 * the wiring once per instance, and dispose() drops the wave, fighter and finish listeners before
 * letting the instance go. In between, each EVENT_TURN_STAGE runs turnStageHandle, which wipes the
 * state of the stage being left so that nothing from it acts on the next. The debug commands hold
 * no state of their own and look up the live objects when they run.
 */
#include "logic/stage/ParseMosterLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/stage/FightFinLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/fight/FightSteps.h"
#include "movie/script/ExecZScript.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ParseMosterLogic;

// The trailing list on runAway gives its script defaults: no speech, group "0" and type 0, so a
// bare call also sends bosses fleeing.
const auto kClass = defineClass<C, EventDispatcher>("logic.ParseMosterLogic")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .staticField("fightInfo", &C::fightInfo)
                        .constant("EVENT_CLEAR_CAMERA", C::EVENT_CLEAR_CAMERA)
                        .constant("EVENT_CLEAR_STAGE", C::EVENT_CLEAR_STAGE)
                        .constant("EVENT_CLEAR_MISSION", C::EVENT_CLEAR_MISSION)
                        .method("startMosterByID", &C::startMosterByID)
                        .method("removeByMosterID", &C::removeByMosterID)
                        .method("showGo", &C::showGo)
                        .method("getModelObj", &C::getModelObj)
                        .method("fightFin", &C::fightFin)
                        .method("chetui", &C::chetui)
                        .method("runAway", &C::runAway, {{}, "0", 0})
                        .method("addFightInfo", &C::addFightInfo)
                        .method("getFightInfo", &C::getFightInfo)
                        .property("mosterNum", &C::mosterNum)
                        .field("isClearMoster", &C::isClearMoster)
                        .field("checkInV", &C::checkInV)
                        .field("_hold", &C::_hold)
                        .field("isContinue", &C::isContinue)
                        .field("nextGroup", &C::nextGroup)
                        .field("isAutoSave", &C::isAutoSave);

}  // namespace

Ref<ParseMosterLogic> ParseMosterLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ParseMosterLogic::construct() {
    // These functions look the instance up on each call instead of capturing this, so the table
    // never holds a pointer to a disposed object.
    Util::pluginObj.set("getModelObj", Function([](const std::string& modelID) {
                            return getInstance()->getModelObj(modelID);
                        }));
    Util::pluginObj.set("addFightInfo", Function([](const std::string& key, const Value& val) {
                            return getInstance()->addFightInfo(key, val);
                        }));
    Util::pluginObj.set("getFightInfo", Function([] { return getInstance()->getFightInfo(); }));
    // Clip scripts may ask for waves by this name; the stage decides when they come.
    ExecZScript::setValue("startShowMoster", Function([] {}));
    ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                         bind(&ParseMosterLogic::turnStageHandle));
    registerCommands();
    // One-hit kills start switched on in a debug session unless a choice was stored. The hitkill
    // command stores "false" for off and an empty value for on, so only the off choice survives as
    // something this test can see.
    if (ShowCurrScriptLogic::getInstance()->isDebug &&
        SaveGlobalLogic::getInstance()->getObject("isHitkill").isAbsent()) {
        Util::isHitkill = true;
    }
}

void ParseMosterLogic::dispose() {
    ExecZScript::setValue("startShowMoster", Value());
    fight::dropWaveListeners();
    fight::dropFighterListeners();
    // Takes off the hold, story and capture listeners that fightFin may have left. Each of them,
    // once fired, schedules fightFin through getInstance().
    fight::dropFinishWaits();
    removeAllEventListeners();
    Util::releaseInstance(instance, this);
    zw = nullptr;
    EventDispatcher::dispose();
}

void ParseMosterLogic::registerCommands() {
    DebugUDP::addCommend(
        "debugfightfin",
        [](const std::string& parameter) {
            FightFinLogic::getInstance()->show(parameter.empty() ? 1 : Value(parameter).toInt());
        },
        "调试战斗完成");
    DebugUDP::addCommend(
        "hitkill",
        [](const std::string& parameter) {
            // Only the exact text "false" switches it off; an empty parameter switches it on.
            const bool isOn = parameter != "false";
            Util::isHitkill = isOn;
            SaveGlobalLogic::getInstance()->saveObject("isHitkill", isOn ? Value() : Value("false"));
        },
        "调试时候一击必杀");
    DebugUDP::addCommend(
        "killall",
        [] {
            const Ref<ZWorld> world = ZWorld::instance;
            if (!world) return;
            // Loops over a copy, so a death that changes world->persons cannot upset the
            // iteration.
            for (const auto& person : std::vector(world->persons)) {
                // Each living foe loses exactly the health it has left: one at 250 is given -250.
                if (person && !person->isDie && person->group() != ZGameSprite::kPlayerGroup)
                    person->modifyHP(-person->hp);
            }
        },
        "清除屏幕中所有的怪物");
    DebugUDP::addCommend(
        "checkshowgo",
        [] {
            const auto m = getInstance();
            Log::debug(fmt::format("_hold:{}", m->_hold));
            Log::debug(fmt::format("isExecingCamera:{}", m->isExecingCamera));
            Log::debug(fmt::format("mosterNum:{}", m->mosterNum()));
            // Besides logging the state, the command really calls showGo().
            m->showGo();
        },
        "检测showGo的状态");
    DebugUDP::addCommend(
        "startmostergroup", [](const std::string& parameter) { getInstance()->startMosterByID(parameter); },
        "启动怪物组");
    DebugUDP::addCommend(
        "addmoser",
        [](const std::string& parameter) {
            const std::vector<std::string> parts = text::split(parameter, " ");
            const std::string id = parts.empty() ? parameter : parts[0];
            // "12 3" gives id "12" and count 3. A missing count means 1, and zero or a negative is
            // raised to 1.
            const int count = parts.size() > 1 ? std::max(Value(parts[1]).toInt(), 1) : 1;
            const auto m = getInstance();
            const Value monster = RoleInfo::getInstance()->getMosterData(id);
            if (monster.isAbsent()) {
                Log::debug("没有找到mosterID为:" + id + "的怪物");
                return;
            }
            // The count fills all three limits, so "12 3" sets num, limit and glimit to 3 alike.
            const Value row = Value::record({{"monsterId", Value(id)},
                                             {"num", count},
                                             {"limit", count},
                                             {"glimit", count},
                                             {"camera", "调试"},
                                             {"group", 0}});
            // turnStageHandle and runAway both leave currMoserArr null, so a list may have to be
            // made first. Waves already in it are kept, and the new one goes behind them.
            if (!m->currMoserArr.isList()) m->currMoserArr = Value::list();
            m->currMoserArr.push(Value::record({{"arr", Value::list({row})}, {"id", "调试"}}));
            fight::showCurrMosters();
        },
        "添加怪物到场景");
}

void ParseMosterLogic::turnStageHandle(const Event&) {
    // checkNextContinue only notes the group when the fight is won on difficulty 2 or 3;
    // addFightNum waits until the stage turns. Clearing the note keeps a later turn from adding it
    // again.
    if (nextGroup.isPresent()) {
        ShowStageLogic::getInstance()->addFightNum(nextGroup);
        nextGroup = nullptr;
    }
    currMoserArr = nullptr;
    checkInV = nullptr;
    initCatch = nullptr;
    zw = nullptr;
    startIDArr = nullptr;
    isStart = false;
    // fightFin sets this when the hero is down at the win. If it were carried over, a revive in
    // the next stage would ask for a finish there.
    isFinWaitingForHero = false;
    // Fight time is counted from the start of each fight stage.
    startTime = kNaN;
    fight::dropWaveListeners();
    fight::dropFighterListeners();
    // A wait left from the old stage would otherwise call fightFin in the new one as soon as its
    // hold, story or capture ended.
    fight::dropFinishWaits();
    checkCamera = nullptr;
}

}  // namespace quorin
