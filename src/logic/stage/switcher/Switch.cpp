#include "logic/stage/ShowCurrScriptLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

using C = ShowCurrScriptLogic;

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
        .field("isEffectFin", &C::isEffectFin)
        .field("isSaveStageInfo", &C::isSaveStageInfo)
        .field("isDebug", &C::isDebug)
        .field("isFlush", &C::isFlush);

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

void ShowCurrScriptLogic::parse(const MaybeText& sceneID, const MaybeText& warID, bool, bool isSave) {
    if (isSave) {
        if (!currGameStageInfo.isRecord()) currGameStageInfo = Value::record();
        currGameStageInfo.set("sceneID", sceneID);
        currGameStageInfo.set("warID", warID);
        saveCurrGameStageInfo();
    }
    notBuilt("ShowCurrScriptLogic::parse");
}

void ShowCurrScriptLogic::continueParse() {
    notBuilt("ShowCurrScriptLogic::continueParse");
}

Ref<ZGameSprite> ShowCurrScriptLogic::user() const {
    return ShowStageLogic::instance ? ShowStageLogic::instance->user : nullptr;
}

Value ShowCurrScriptLogic::stageObj() const {
    return ShowStageLogic::instance ? ShowStageLogic::instance->stageObj : Value();
}

}  // namespace quorin
