/*
 * Keeps the current-stage record and starts switches from it. A saved record comes in through
 * setCurrGameStageInfo, which reads its ids and passes them to parse, or opens the GameInitLogic
 * screen when it names neither a scene nor a war. With isSave, parse writes the new ids back into
 * the same record and hands it to RoleInfo to be saved.
 */
#include "logic/stage/ShowCurrScriptLogic.h"

#include "game/role/RoleInfo.h"
#include "logic/session/GameInitLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ShowCurrScriptLogic>("logic.ShowCurrScriptLogic")
                        .staticFunction("getInstance", ShowCurrScriptLogic::getInstance)
                        .staticProperty("instance", [] { return ShowCurrScriptLogic::instance; })
                        .field("currGameStageInfo", &ShowCurrScriptLogic::currGameStageInfo);

}  // namespace

Ref<ShowCurrScriptLogic> ShowCurrScriptLogic::instance;

Ref<ShowCurrScriptLogic> ShowCurrScriptLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowCurrScriptLogic::construct() {
    notBuilt("ShowCurrScriptLogic::construct");
}

void ShowCurrScriptLogic::dispose() {
    removeAllEventListeners();
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

void ShowCurrScriptLogic::setCurrGameStageInfo(const Value& stageInfo) {
    // Tries the first spelling and takes the other only when that gives nothing, so a record that
    // holds just "warid" still yields its war.
    const auto id = [&](Key key, Key otherSpelling) {
        const Value value = stageInfo.opt(key);
        return (value.isPresent() ? value : stageInfo.opt(otherSpelling)).maybeText();
    };
    currGameStageInfo = stageInfo;
    const MaybeText sceneID = id("sceneID", "sceneid");
    const MaybeText warID = id("warID", "warid");
    if (!sceneID && !warID) return GameInitLogic::getInstance()->show();
    // The default isSave of false applies here, so restoring a record does not queue another save
    // of it.
    parse(sceneID, warID);
}

void ShowCurrScriptLogic::parse(const MaybeText& sceneID, const MaybeText& warID, bool, bool isSave) {
    if (isSave) {
        // Setting keys needs a record, and a new role has none yet.
        if (!currGameStageInfo.isRecord()) currGameStageInfo = Value::record();
        currGameStageInfo.set("sceneID", sceneID);
        currGameStageInfo.set("warID", warID);
        RoleInfo::getInstance()->saveCurrStageInfo(RoleInfo::kSaveDelayMs, currGameStageInfo);
    }
    notBuilt("ShowCurrScriptLogic::parse");
}

void ShowCurrScriptLogic::saveCurrGameStageInfo() {
    notBuilt("ShowCurrScriptLogic::saveCurrGameStageInfo");
}

void ShowCurrScriptLogic::formatFightData(const Value&) {
    notBuilt("ShowCurrScriptLogic::formatFightData");
}

}  // namespace quorin
