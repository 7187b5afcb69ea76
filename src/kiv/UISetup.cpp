/*
 * Runs the settings screen as a modal kit screen. show() passes the options to open(), build()
 * wires the layout's buttons and texts, and a one-second timer keeps the play time current.
 * Logging out goes through a confirming alert, and opening the update log lifts the pause until
 * its reader announces that it closes. The timer id is shared by build(), close() and forget(),
 * and both of the latter stop it.
 */
#include "kiv/UISetup.h"

#include <fmt/format.h>

#include "game/ui/ZUI.h"
#include "kiv/kit/SettingBoxes.h"
#include "logic/session/GameConnect.h"
#include "logic/session/SaveTimeLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr double kPlayTimeMs = 1000;
constexpr double kLeaveShare = 0.5;
/// The update log's event when it starts to close.
constexpr Key kReaderClosing = "closestart";

}  // namespace

Ref<UISetup> UISetup::instance;

Ref<UISetup> UISetup::getInstance() {
    return Util::managedInstance(instance);
}

Value UISetup::show() {
    // An invisible quad takes the touches meant for what lies behind.
    // It comes from one design height above and leaves towards half of one.
    open({.layout = "UISetup",
          .maskAlpha = 0,
          .isModal = true,
          .runsOwnTimers = false,
          .leaveShare = kLeaveShare});
    return Value(this);
}

void UISetup::build() {
    ui()->onClick("close_btn_弹动", bind(&UISetup::close));
    ui()->onClick("logout_btn_弹动", bind(&UISetup::logoutClick));
    // The cache and log buttons are optional: each is wired when the layout contains it.
    if (ui()->optionalChild("缓存清除_btn_弹动_mc"))
        ui()->onClick("缓存清除_btn_弹动_mc", Function([] { UpdateVersionLogic::catchClear(); }));
    if (ui()->optionalChild("异常缓存清除_btn_弹动_mc"))
        ui()->onClick("异常缓存清除_btn_弹动_mc",
                      Function([] { UpdateVersionLogic::getInstance()->errorCatchClear(); }));
    if (ui()->optionalChild("更新日志_btn_弹动_mc"))
        ui()->onClick("更新日志_btn_弹动_mc", bind(&UISetup::updateLogClick));

    kit::bindSettingBoxes(ui());
    if (ui()->optionalChild("游戏版本号_txt")) {
        ui()->setChildText(
            "游戏版本号_txt",
            fmt::format("gv:{}\t\tpv:{}:B{}", SaveLogicToTmp::getInstance()->getObject("version").str(),
                        Util::appVer, Util::appBuildNum));
    }
    kit::bindUserId(ui());
    if (ui()->optionalChild("游戏时长_txt")) {
        // Written once by hand, because the interval first fires after kPlayTimeMs has passed.
        showPlayTime();
        playTimeTimer_ = Timer::setInterval(bind(&UISetup::showPlayTime), kPlayTimeMs);
    }
}

void UISetup::showPlayTime() {
    // A tick that comes when the layout is gone has no text to write to.
    if (!ui()) return;
    const double played = SaveTimeLogic::getInstance()->getAllTime();
    ui()->setChildText("游戏时长_txt", "游戏时长:" + Util::getTimeToString(played));
}

void UISetup::logoutClick() {
    ZAlert::show("是否要注销当前账号重新开始？", ZAlert::OK | ZAlert::CLOSE, bind(&UISetup::logoutAnswer));
}

void UISetup::logoutAnswer(int answer) {
    // CLOSE changes nothing.
    if (answer == ZAlert::OK) Util::logout();
}

// The update log is read over the screen, while the world runs again.

void UISetup::updateLogClick() {
    holdPause(false);
    const Value reader = Util::callPlugin("书信", Value(GameConnect::updateLogName));
    if (const auto dispatcher = reader.as<EventDispatcher>())
        listen(dispatcher, kReaderClosing, bind(&UISetup::updateLogClosing));
}

void UISetup::updateLogClosing() {
    // The reader can outlast this screen; pausing then would hold the world for settings that are
    // no longer shown.
    if (isShowing() && !isDispose()) holdPause(true);
}

void UISetup::close() {
    if (!ui()) return;
    // Zeroing the id here means that forget() does not clear the same timer a second time.
    Timer::clear(std::exchange(playTimeTimer_, 0));
    kit::Screen::close();
    // As the full-screen windows do when they close.
    for (const auto& child : Util::root()->children()) child->setVisible(true);
}

void UISetup::forget() {
    // Needed for a disposal that did not pass through close().
    Timer::clear(std::exchange(playTimeTimer_, 0));
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
