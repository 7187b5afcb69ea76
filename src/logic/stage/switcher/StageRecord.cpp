#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "logic/session/GameInitLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowCurrScriptLogic::setCurrGameStageInfo(const Value& stageInfo, bool isDisposeAll) {
    const auto id = [&](Key key, Key otherSpelling) {
        const Value value = stageInfo.opt(key);
        return (value.isPresent() ? value : stageInfo.opt(otherSpelling)).maybeText();
    };
    currGameStageInfo = stageInfo;
    const MaybeText sceneID = id("sceneID", "sceneid");
    const MaybeText warID = id("warID", "warid");
    if (!sceneID && !warID) return GameInitLogic::getInstance()->show();
    parse(sceneID, warID, isDisposeAll);
}

void ShowCurrScriptLogic::saveCurrGameStageInfo() {
    RoleInfo::getInstance()->saveCurrStageInfo(RoleInfo::kSaveDelayMs, currGameStageInfo);
}

void ShowCurrScriptLogic::setFightObj(std::string_view, const Value&, bool) {
    notBuilt("ShowCurrScriptLogic::setFightObj");
}

Value ShowCurrScriptLogic::getFightObj(std::string_view) const {
    notBuilt("ShowCurrScriptLogic::getFightObj");
    return nullptr;
}

void ShowCurrScriptLogic::removeFightObj(std::string_view) {
    notBuilt("ShowCurrScriptLogic::removeFightObj");
}

void ShowCurrScriptLogic::saveFightObj(const Ref<ZGameSprite>&) {
    notBuilt("ShowCurrScriptLogic::saveFightObj");
}

void ShowCurrScriptLogic::userLevelup() {
    notBuilt("ShowCurrScriptLogic::userLevelup");
}

void ShowCurrScriptLogic::formatFightData(const Value&) {
    notBuilt("ShowCurrScriptLogic::formatFightData");
}

void ShowCurrScriptLogic::addWarFollower(const Value&, const Ref<ZGameSprite>&) {
    notBuilt("ShowCurrScriptLogic::addWarFollower");
}

void ShowCurrScriptLogic::removeWarFollower(const Value&) {
    notBuilt("ShowCurrScriptLogic::removeWarFollower");
}

void ShowCurrScriptLogic::formatWarArr(const Value&, bool) {
    notBuilt("ShowCurrScriptLogic::formatWarArr");
}

void ShowCurrScriptLogic::checkWarCon(const Value&) {
    notBuilt("ShowCurrScriptLogic::checkWarCon");
}

Value ShowCurrScriptLogic::waridToSceneid(const MaybeText&) {
    notBuilt("ShowCurrScriptLogic::waridToSceneid");
    return nullptr;
}

Value ShowCurrScriptLogic::getSceneObjByWarID(const MaybeText&) {
    notBuilt("ShowCurrScriptLogic::getSceneObjByWarID");
    return nullptr;
}

}  // namespace quorin
