#include "game/debug/DebugClientConn.h"
#include "game/debug/DebugUDP.h"
#include "game/debug/commands/ConsoleCommands.h"
#include "movie/debug/DrawLogic.h"
#include "platform/input/System.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/debug/DebugWindow.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Hooks.h"

namespace quorin::ConsoleCommands {
namespace {

/// Start-up reads it, before any login, to play against a server on this machine.
constexpr Key kLocalModeKey = "isConnLocal";
constexpr double kLabelMs = 7000;

void exitQuietly() {
    guardQuietly([] { Util::exit(false); });
}

void showlog(std::string_view, const MaybeText& name) {
    DebugUDP::getInstance()->startLog(name);
}

void stoplog(std::string_view, const MaybeText& name) {
    DebugUDP::getInstance()->stopLog(name);
}

void showclientdebugwindow(std::string_view, const MaybeText&) {
    DebugWindow::getInstance()->show();
}

void restart(std::string_view, const MaybeText&) {
    guardQuietly([] { DebugClientConn::getInstance()->restart(); });
    exitQuietly();
}

void exitCommand(std::string_view, const MaybeText&) {
    exitQuietly();
}

void logout(std::string_view, const MaybeText&) {
    guardQuietly([] { SaveLogic::getInstance()->logout(); });
    exitQuietly();
}

void syncserverurl(std::string_view parameter, const MaybeText&) {
    const Value addresses = json::parse(parameter);
    const auto store = SaveLogic::getInstance();
    for (const Key key : {Key("downloadURL"), Key("clientURL")}) store->saveObject(key, addresses.opt(key));
    Util::updateSaveServerURL("clientURL");
}

void appendList(std::string& text, std::string_view label, const Ref<List>& list) {
    if (list) text += std::string(label) + list->join(";");
}

void showserverurl(std::string_view, const MaybeText& name) {
    std::string text;
    appendList(text, "<br>serverURL:", Util::serverURLArr);
    appendList(text, "<br>uploadURLArr:", Util::uploadURLArr);
    appendList(text, "<br>clientURLArr:", Util::clientURLArr);
    appendList(text, "<br>downloadURLArr:", Util::downloadURLArr);
    reply(text, name);
}

// The key goes to the store of no user, which is the one that start-up reads.
void connlocal(std::string_view, const MaybeText&) {
    SaveLogic::getInstance()->saveToDevice(kLocalModeKey, true);
    DrawLogic::getInstance()->showLabelTf("已经连接到本机，重启生效~", kLabelMs);
}

void connserver(std::string_view, const MaybeText&) {
    SaveLogic::getInstance()->saveToDevice(kLocalModeKey, nullptr);
    DrawLogic::getInstance()->showLabelTf("已经连接到服务器，重启生效~", kLabelMs);
}

void webopen(std::string_view parameter, const MaybeText&) {
    System::openInBrowser(std::string(parameter));
}

}  // namespace

void addApplication() {
    add("showlog", showlog, "显示当前连接设备的日志信息");
    add("stoplog", stoplog, "停止显示日志信息");
    add("showclientdebugwindow", showclientdebugwindow, "在客户端上显示调试窗口");
    add("restart", restart, "重启游戏继续调试");
    add("exit", exitCommand, "退出客户端程序");
    add("logout", logout, "退出当前账号");
    add("syncserverurl", syncserverurl, "同步当前终端的服务器地址到客户端");
    add("showserverurl", showserverurl, "显示当前客户端连接服务器的url路径");
    add("connlocal", connlocal, "游戏客户端连接本地");
    add("connserver", connserver, "游戏客户端连接服务器");
    add("webopen", webopen, "用浏览器打开参数链接");
}

}  // namespace quorin::ConsoleCommands
