#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowCurrScriptLogic::disposeAll(bool) {
    notBuilt("ShowCurrScriptLogic::disposeAll");
}

void ShowCurrScriptLogic::unHoldAll() {
    notBuilt("ShowCurrScriptLogic::unHoldAll");
}

void ShowCurrScriptLogic::textureRestory(bool, const Value&, int) {
    notBuilt("ShowCurrScriptLogic::textureRestory");
}

}  // namespace quorin
