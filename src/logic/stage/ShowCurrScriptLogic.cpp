#include "logic/stage/ShowCurrScriptLogic.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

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

void ShowCurrScriptLogic::setCurrGameStageInfo(const Value&) {
    notBuilt("ShowCurrScriptLogic::setCurrGameStageInfo");
}

}  // namespace quorin
