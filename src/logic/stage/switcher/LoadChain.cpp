#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ShowCurrScriptLogic::initStageFin(const Value&) {
    notBuilt("ShowCurrScriptLogic::initStageFin");
}

void ShowCurrScriptLogic::initMissionFin(const Value&) {
    notBuilt("ShowCurrScriptLogic::initMissionFin");
}

void ShowCurrScriptLogic::initLoadPluginRet() {
    notBuilt("ShowCurrScriptLogic::initLoadPluginRet");
}

void ShowCurrScriptLogic::loadProgress(double) {
    notBuilt("ShowCurrScriptLogic::loadProgress");
}

void ShowCurrScriptLogic::preloadFin() {
    notBuilt("ShowCurrScriptLogic::preloadFin");
}

void ShowCurrScriptLogic::effectFin() {
    notBuilt("ShowCurrScriptLogic::effectFin");
}

void ShowCurrScriptLogic::addLoadModelArr(const Value&) {
    notBuilt("ShowCurrScriptLogic::addLoadModelArr");
}

}  // namespace quorin
