/*
 * Takes the game from an empty stage to a running session. `stageHandle` measures the screen and
 * asks for config.txt; `loadConfigRet` applies its entries and goes on to `startSession`, or
 * alerts and exits when no server address is known. The entries land in shared statics, so they
 * must be applied before the session reads them.
 */
#include "logic/boot/Game.h"

#include "game/debug/DebugUDP.h"
#include "logic/boot/ConfigLogic.h"
#include "logic/boot/MainLogic.h"
#include "logic/debug/DebugP2PTest.h"
#include "logic/session/GameConnect.h"
#include "logic/session/GameLogic.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/display/NativeStage.h"
#include "platform/input/KeyEvent.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

// Needs a constructed `MainLogic` with its stage set. NaN replaces the figures of the old size, so
// none of them can be taken for current.
void forgetScreenSize() {
    const auto main = MainLogic::instance;
    main->w = main->s->stageWidth();
    main->h = main->s->stageHeight();
    Util::stageH = Util::powerScale = kNaN;
}

/// What a developer has stored on the device comes before the file's value.
void chooseServer(Key key, std::string_view configured) {
    const std::string stored = SaveGlobalLogic::getInstance()->getObject(key).str();
    const bool isLocal = SaveLogic::getInstance()->getObject("isConnLocal").truthy();
    // `isConnLocal` ranks in the middle: it overrides the file's address but not a stored one.
    Util::clientURL = Util::getURLArr(!stored.empty() ? stored : isLocal ? "localhost" : configured);
}

void applyEntry(const std::string& key, const std::string& value) {
    if (key == "isAutoShowDebug") {
        // An entry can only switch this on; "false" leaves an earlier true standing.
        Util::isAutoShowDebug |= value == "true";
    } else if (key == "isAutoLogout") {
        if (value == "true") SaveLogic::getInstance()->logout();
    } else if (key == "download") {
        Util::downloadURL = Util::getURLArr(value);
    } else if (key == "updatePath") {
        UpdateVersionLogic::getInstance()->updatePath = "http://" + value;
    } else if (key == "debugFightID") {
        GameConnect::debugFightID = value;
    } else if (key == "debugFightStage") {
        GameConnect::debugFightStage = value;
    } else if (key == "debugXML") {
        GameConnect::debugXML = value;
    } else {
        // Entries arrive last to first and each overwrites, so "a:1;a:2" ends with 1.
        Util::appConfig.set(key, value);
    }
}

void clientURLModify() {
    GameConnect::getInstance()->start(Util::clientURL);
}

void startSession() {
    if (Util::isDebugConfig() && !Util::isShowStats) DebugUDP::getInstance()->start();
    if (const auto store = SaveLogic::getInstance(); store->getObject("isGameLogout").isPresent()) {
        // The request is cleared before it is carried out, so the next start does not log out
        // again.
        store->saveObject("isGameLogout", nullptr);
        store->logout();
    }
    Util::updateSaveServerURL();
    // The first connection is made by hand; the listener added next serves later changes of
    // address.
    clientURLModify();
    Util::addClientURLModifyListener(clientURLModify);
    GameLogic::getInstance()->start();
}

}  // namespace

// From the last entry to the first: of a plain key the first counts, but of "server" the last.
void Game::applyConfig(std::string_view config) {
    const auto entries = text::split(config, ";");
    bool hasServer = false;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // Skips entries with no colon or with nothing before it, such as the empty piece after a
        // final ";".
        if (text::indexOf(*entry, ":") <= 0) continue;
        const std::string key = text::trim(text::before(*entry, ":"));
        const std::string value = text::trim(text::piece(*entry, ":", 1));

        if (key != "server" && key != "ioserver") {
            applyEntry(key, value);
        } else if (key == "server" ? !hasServer : Util::getCurrOS() == "iphone") {
            hasServer = true;
            chooseServer(key, value);
        }
    }
}

void Game::construct() {
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&Game::stageHandle));
}

void Game::stageHandle() {
    removeEventListener(EVENT_ADDED_TO_STAGE, bind(&Game::stageHandle));
    forgetScreenSize();
    Util::setStage(stage(), this);
    stage()->addEventListener(KeyEvent::KEY_DOWN, bind(&Game::keyHandle));
    Util::embedFont("/res/other/font_wryh");
    DebugP2PTest::getInstance();
    Util::isStoryDebug = false;
    ConfigLogic::getInstance();

    // Synchronous loading is off for this one load; `loadConfigRet` puts the remembered setting
    // back.
    wasSyncLoadFile_ = std::exchange(ZAssetManager::isSyncLoadFile, false);
    ZAssetManager::load("config.txt", "", bind(&Game::loadConfigRet));
}

void Game::loadConfigRet(const Value& bytes) {
    ZAssetManager::isSyncLoadFile = wasSyncLoadFile_;
    // A second answer to the load must not start a second session.
    if (std::exchange(hasConfig_, true)) return;

    // Without the file the session can still start, if `clientURL` is left from an earlier run in
    // the same process.
    if (bytes.isBytes()) {
        const std::string config = bytes.str();
        ZAssetManager::getInstance()->disposeLib(bytes);
        applyConfig(config);
    }
    if (Util::clientURL && !Util::clientURL->empty()) return startSession();

    constexpr std::string_view kNoServer = "配置文件 res/config.txt 中没有服务器地址";
    Log::debug(kNoServer, Log::ERROR);
    ZAlert::show(kNoServer, ZAlert::OK, [] { Util::exit(); });
}

void Game::keyHandle(const KeyEvent& event) const {
    if (!event.ctrlKey || event.keyCode != 'F') return;
    NativeStage::instance()->setFullScreen(true);
    // The sizes are read again between the switch and the restart, since `MainLogic::restart` lays
    // out the new screen from `w` and `h`.
    forgetScreenSize();
    Util::restart();
}

}  // namespace quorin
