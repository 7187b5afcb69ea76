#include "tooles/util/Lifecycle.h"
#include "game/role/RoleInfo.h"
#include "logic/boot/MainLogic.h"
#include "logic/session/SaveTimeLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "movie/sound/PlaySound.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/input/KeyCode.h"
#include "platform/input/KeyEvent.h"
#include "runtime/Guard.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"
#include "ui/DieUI.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

/// The process may end without another word, so whatever waits for a timer is written now.
void saveEverything() {
    if (SaveTimeLogic::instance) guard("saveTimeErr:", [] { SaveTimeLogic::instance->save(); });
    // The fight record first: writing it queues the saved place of the role.
    guard("saveFightErr:", [] { ParseMosterLogic::flushFightInfo(); });
    if (RoleInfo::instance) guard("saveRoleErr:", [] { RoleInfo::instance->flushSaves(); });
    if (SaveLogic::instance) guard("saveErr:", [] { SaveLogic::instance->flushBatch(); });
    if (SaveLogicToTmp::instance) SaveLogicToTmp::instance->flush();
}

/// The SDK may end the process itself.
void leaveStoreSdk() {
    const Value sdk = Util::getSDK();
    if (!sdk) return;
    saveEverything();
    guardQuietly([&] { sdk["exitGame"](); });
}

}  // namespace

void MainLogic::listenToApplication() {
    if (Util::exit) {
        s->addEventListener(KeyEvent::KEY_DOWN, bind(&MainLogic::keyHandle));
        Util::exit = [exit = Util::exit](bool isRestart) {
            saveEverything();
            exit(isRestart);
        };
    }
    s->addEventListener(NativeStage::EVENT_DEACTIVATE, bind(&MainLogic::deactivateHandle));
    s->addEventListener(NativeStage::EVENT_ACTIVATE, bind(&MainLogic::activateHandle));
}

void MainLogic::deactivateHandle() {
    Util::setIsDeactive(true);
    saveEverything();
    PlaySound::pauseAll();
    if (!Util::isPauseing()) {
        isAutoPauseing_ = true;
        Util::pauseAll(true, this);
    }
    screen_->stop();
}

void MainLogic::activateHandle() {
    Util::setIsDeactive(false);
    screen_->start();
    PlaySound::startAll();
    if (std::exchange(isAutoPauseing_, false)) Util::pauseAll(false, this);
}

void MainLogic::keyHandle(const KeyEvent& event) {
    if (event.keyCode != KeyCode::BACK) return;
    // In these two cases the alert takes the key for itself.
    const Value alert = ZAlert::getCurrObj();
    if (alert.opt("type") == ZAlert::OK || isAskingToExit()) return;

    event.preventDefault();
    event.stopImmediatePropagation();
    if (DieUI::instance && DieUI::instance->isShow) return;
    if ((Util::CHANNEL == "wendo" || Util::CHANNEL == "qv") && Util::getSDK()) return leaveStoreSdk();
    exitPrompt_ =
        ZAlert::show("是否要退出游戏", ZAlert::OK | ZAlert::CLOSE, bind(&MainLogic::clickRet), alert);
}

// Asked of the alert, since a scene change or another request may have taken the question away unanswered.
bool MainLogic::isAskingToExit() const {
    return exitPrompt_ && ZAlert::isOpen(exitPrompt_);
}

void MainLogic::clickRet(int answer, const Value& displaced) {
    exitPrompt_ = {};
    if (answer == ZAlert::OK) {
        leaveStoreSdk();
        Util::exit();
    } else if (displaced) {
        // The start-up may be waiting for the answer to it.
        ZAlert::showAgain(displaced);
    }
}

}  // namespace quorin
