#include "logic/stage/ShowStageLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

using C = ShowStageLogic;

const auto kClass = defineClass<C>("logic.ShowStageLogic")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .staticField("maxHurtNum", &C::maxHurtNum)
                        .method("start", &C::start)
                        .method("getUser", &C::getUser, {{}, "root"})
                        .method("addFollower", &C::addFollower)
                        .method("setStageMusic", &C::setStageMusic, {{}, 1, kNaN})
                        .method("checkShowConStage", &C::checkShowConStage)
                        .method("getStageGroupArr", &C::getStageGroupArr)
                        .method("getStageObjById", &C::getStageObjById)
                        .method("getNPCByName", &C::getNPCByName)
                        .method("getNPCObject", &C::getNPCObject)
                        .method("addNPCObj", &C::addNPCObj)
                        .method("activeConListener", &C::activeConListener)
                        .method("saveCurrStatus", &C::saveCurrStatus)
                        .method("deleteCurrStatus", &C::deleteCurrStatus)
                        .method("removeFarr", &C::removeFarr)
                        .method("flush", &C::flush)
                        .method("out", &C::out)
                        .method("getStageDataNum", &C::getStageDataNum, {{}, {}, -1})
                        .method("addFightNum", &C::addFightNum, {{}, {}, -1})
                        .field("stageObj", &C::stageObj)
                        .field("uiType", &C::uiType)
                        .field("parseObj", &C::parseObj)
                        .field("parentStageObj", &C::parentStageObj)
                        .field("initShowNPC", &C::initShowNPC)
                        .field("zw", &C::zw)
                        .field("user", &C::user)
                        .field("isATalk", &C::isATalk)
                        .field("isNoDefaultDieLogic", &C::isNoDefaultDieLogic);

}  // namespace

Ref<ShowStageLogic> ShowStageLogic::instance;

Ref<ShowStageLogic> ShowStageLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowStageLogic::construct() {
    notBuilt("ShowStageLogic::construct");
}

void ShowStageLogic::dispose() {
    Util::releaseInstance(instance, this);
    user = nullptr;
    zw = nullptr;
    Object::dispose();
}

void ShowStageLogic::init() {
    notBuilt("ShowStageLogic::init");
}

void ShowStageLogic::turnStageHandle() {
    notBuilt("ShowStageLogic::turnStageHandle");
}

bool ShowStageLogic::checkShowConStage(std::string_view) const {
    notBuilt("ShowStageLogic::checkShowConStage");
    return false;
}

Value ShowStageLogic::getStageGroupArr(const Value&, const Value&) const {
    notBuilt("ShowStageLogic::getStageGroupArr");
    return nullptr;
}

Value ShowStageLogic::getStageObjById(const Value&, const Value&) const {
    notBuilt("ShowStageLogic::getStageObjById");
    return nullptr;
}

Value ShowStageLogic::getCurrStageInfo() const {
    notBuilt("ShowStageLogic::getCurrStageInfo");
    return {};
}

void ShowStageLogic::saveStageInfo() {
    notBuilt("ShowStageLogic::saveStageInfo");
}

}  // namespace quorin
