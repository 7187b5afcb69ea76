#include "logic/stage/ParseMosterLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

using C = ParseMosterLogic;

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
                        .field("_hold", &C::_hold)
                        .field("isContinue", &C::isContinue)
                        .field("nextGroup", &C::nextGroup)
                        .field("isAutoSave", &C::isAutoSave);

}  // namespace

Ref<ParseMosterLogic> ParseMosterLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ParseMosterLogic::construct() {
    notBuilt("ParseMosterLogic::construct");
}

void ParseMosterLogic::dispose() {
    removeAllEventListeners();
    Util::releaseInstance(instance, this);
    zw = nullptr;
    EventDispatcher::dispose();
}

}  // namespace quorin
