/*
 * Owns the connection to the game server and routes requests through it. construct() puts hooks
 * into Util and RoleInfo, so that other code can reach this object through them, and listens for
 * debug messages; start() must then create the transport before send() or a login can work.
 * Requests to stop, or to run the local server, are remembered in flags, so they may come before
 * the transport exists. The login and role steps work on the same object and share its send().
 */
#include "logic/session/GameConnect.h"

#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/session/LoadChain.h"
#include "logic/session/PluginSteps.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/ZUDPConnect.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

/// The server's word that the account has logged in elsewhere, or was idle for too long.
constexpr int kSessionOver = -2;
// 16 MiB (16 * 1048576 = 16777216 bytes), handed to uncompress() as the limit for one story.
constexpr size_t kLargestDebugStory = 16 << 20;

/// Leaves an empty screen for a designer's trial.
void clearForDebugging() {
    ZAssetManager::getInstance()->disposeAll();
    if (const auto world = ZWorld::instance) world->dispose();
    for (const auto& child : Util::root()->childrenFromTop()) Util::disposeDisplay(child);
}

// The lists in braces give defaults by position for arguments that a caller leaves out: send gets
// true for isClearParentCatch, and addGameInitConnFun gets kStepTimeoutMs as its timeout. The
// strings are the names that callers use, so renaming a C++ method must not change them.
const auto kClass = defineClass<GameConnect, EventDispatcher>("logic.GameConnect")
                        .constant("EVENT_LOGIN", GameConnect::EVENT_LOGIN)
                        .staticFunction("getInstance", GameConnect::getInstance)
                        .staticProperty("instance", [] { return GameConnect::instance; })
                        .staticProperty("isLoginFin", [] { return GameConnect::isLoginFin; })
                        .staticField("isDemo", &GameConnect::isDemo)
                        .staticField("isShowUpdateLog", &GameConnect::isShowUpdateLog)
                        .staticField("updateLogName", &GameConnect::updateLogName)
                        .staticFunction("addGameInitConnFun", GameConnect::addGameInitConnFun,
                                        {{}, {}, GameConnect::kStepTimeoutMs})
                        .staticFunction("removeGameInitConnFun", GameConnect::removeGameInitConnFun)
                        .property("hc", [](GameConnect& self) { return self.hc; })
                        .property("holdLibArr", [](GameConnect& self) { return self.holdLibArr; })
                        .property("stageData", [](GameConnect& self) { return self.stageData; })
                        .property("isStop", &GameConnect::isStop, &GameConnect::setIsStop)
                        .method("send", &GameConnect::send, {{}, {}, {}, true})
                        .method("login", &GameConnect::login)
                        .method("setLocalData", &GameConnect::setLocalData)
                        .method("autoRegisterRole", &GameConnect::autoRegisterRole)
                        .method("registerRole", &GameConnect::registerRole)
                        .method("addHoldLibArr", &GameConnect::addHoldLibArr)
                        .method("removeHoldLibArr", &GameConnect::removeHoldLibArr)
                        .method("checkIsHoldLib", &GameConnect::checkIsHoldLib)
                        .method("checkIsHodLib", &GameConnect::checkIsHodLib)
                        .method("clearHoldLib", &GameConnect::clearHoldLib);

}  // namespace

Ref<GameConnect> GameConnect::instance;

Ref<GameConnect> GameConnect::getInstance() {
    return Util::managedInstance(instance);
}

void GameConnect::construct() {
    Util::isConnStop = bind(&GameConnect::setIsStop);
    Util::addHoldLib = bind(&GameConnect::addHoldLib);
    Util::removeHoldLib = bind(&GameConnect::removeHoldLibArr);
    Util::checkIsHoldLib = bind(&GameConnect::checkIsHoldLib);
    RoleInfo::getInstance()->getUserLevelInfo =
        bind(&GameConnect::getUserLevelInfo).withDefaults({{}, {}, kOwnJob});

    DebugUDP::getInstance()->udp->addListenerFun(bind(&GameConnect::netStatus));
    DebugUDP::addCommend("storydebug", clearForDebugging, "战斗调试");
}

void GameConnect::dispose() {
    Timer::clear(tid_);
    // The member is emptied before the chain is disposed, so a call that comes back here meanwhile
    // finds no chain. hc is treated alike below, and setIsStop() and startVMServer() then skip it.
    if (const auto chain = std::exchange(chain_, nullptr)) chain->dispose();
    DebugUDP::getInstance()->udp->removeListenerFun(bind(&GameConnect::netStatus));
    if (const auto transport = std::exchange(hc, nullptr)) {
        transport->logout();
        transport->stop();
        transport->dispose();
        transport->removeEventListener(HttpConnect::EVENT_RECE_ERROR, bind(&GameConnect::receErrorHandle));
    }
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

void GameConnect::start(const Ref<List>& urlList) {
    // A second call only swaps the addresses; the transport and the listener on it stay as they
    // are.
    if (hc) {
        hc->setConnects(urlList);
    } else {
        Util::httpConnect = hc = make<HttpConnect>(urlList);
        hc->addEventListener(HttpConnect::EVENT_RECE_ERROR, bind(&GameConnect::receErrorHandle));
        // A stop asked for before the transport existed takes effect here.
        if (isStop_) hc->stop();
    }
    // Exactly one address, equal to kLoopback, means local mode; a null list or a second address
    // does not.
    const bool isLocalMode = urlList && urlList->size() == 1 && urlList->at(0) == kLoopback;
    if (isStartVMServer_ || isLocalMode) startVMServer();
}

// Called before start(), this only sets the flag, and start() comes back here once hc exists.
void GameConnect::startVMServer() {
    isStartVMServer_ = true;
    if (hc) hc->startVMServer();
}

void GameConnect::setIsStop(bool isStop) {
    isStop_ = isStop;
    if (hc) isStop ? hc->stop() : hc->start();
}

// start() must have run, since hc is null until then.
void GameConnect::send(const Value& json, const Function& receFun, const Value& cs, bool isClearParentCatch) {
    hc->send(json, receFun, cs, /*isGetLocal=*/false, isClearParentCatch);
}

// Static, with the list kept outside any instance, so plugins can register before a connection
// exists.
void GameConnect::addGameInitConnFun(const Function& fun, const MaybeText& label, double timeout) {
    PluginSteps::add({fun, label, timeout});
}

void GameConnect::removeGameInitConnFun(const Function& fun) {
    PluginSteps::remove(fun);
}

// Sets the flag on the request it is given and returns that request, so the call can be nested in
// send(). In local mode the request goes on unmarked.
Value GameConnect::forServer(const Value& request) {
    if (!SaveLogic::getInstance()->isLocalMode()) request.set("forceSendToServer", true);
    return request;
}

void GameConnect::showLabel(std::string_view text) {
    ZLoading::getInstance()->showLabel(text);
}

void GameConnect::receErrorHandle(const Event& event) {
    // Only -2 is answered here; other codes pass without an alert.
    if (event.data["code"] != kSessionOver) return;
    ZAlert::show("您的账号有可能在其它地方登录或者过长时间未活动，请尝试重新连接服务器", ZAlert::OK,
                 Util::logout);
}

void GameConnect::netStatus(std::string_view kind, const Value& message) {
    if (kind != ZUDPConnect::kMessageForThisPeer || message.opt("type") != "debugStory") return;
    const auto link = DebugUDP::getInstance()->udp;
    const std::string sender = message["name"].str();

    guard("debugStoryErr:", [&] {
        // Read first, so that a damaged message costs nothing.
        const Value story = amf3::decode(
            uncompress(message["ba"].as<Bytes>()->view(), Compression::Zlib, kLargestDebugStory));
        const Value missionID = story["missionID"];

        clearForDebugging();
        // A story without a missionID still clears the screen and is confirmed.
        if (missionID.isPresent()) MissionLogic::getInstance()->addMission(missionID.str(), true);
        // The receipt comes last: an error thrown while decoding or adding the mission leaves the
        // guarded block early, and the sender gets no saveFileOK.
        link->sendToClientByName(Value::record({{"type", "saveFileOK"}, {"name", link->name()}}), sender);
    });
}

}  // namespace quorin
