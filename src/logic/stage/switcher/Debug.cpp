#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowCurrScriptLogic::clearAllMemory(std::string_view) {
    notBuilt("ShowCurrScriptLogic::clearAllMemory");
}

void ShowCurrScriptLogic::memoryDisposeCheck() {
    notBuilt("ShowCurrScriptLogic::memoryDisposeCheck");
}

}  // namespace quorin
