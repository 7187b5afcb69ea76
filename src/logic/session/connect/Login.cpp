/*
 * Logs the account in and opens its local stores. login() may first show an update letter, whose
 * closing starts the login over; otherwise the request goes out, and loginRet() either offers a
 * retry or a logout or passes on to openAccount(). From there the level data is fetched, and its
 * reply leads on to the role list.
 */
#include "game/debug/DebugClientConn.h"
#include "game/role/RoleInfo.h"
#include "logic/session/GameConnect.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/ZSql.h"
#include "runtime/Guard.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Cipher.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

constexpr int kWrongPassword = 0;
/// The install record of the update log that this device showed last.
constexpr Key kShownUpdateLog = "upShowTime";
constexpr Key kLetterClosing = "closestart";

void alertLoginFailure(const std::string& text, const Function& onOK) {
    ZAlert::show(text, ZAlert::OK, onOK, nullptr, "登陆异常");
}

/// Absent unless the update log was downloaded.
Value updateLogStamp() {
    const std::string path = "res/other/" + GameConnect::updateLogName + ".zbook";
    return SaveLogicToTmp::getInstance()->getObject("downloadConfig").opt(path);
}

}  // namespace

void GameConnect::login(const std::string& username, const MaybeText& password) {
    if (isDisposed()) return;

    isLoginFin = false;
    // Both are kept for loginAgain(), which the letter and the failure alert use; openAccount()
    // clears them.
    tun_ = username;
    tpw_ = password;
    if (showUpdateLog()) return;

    // The password argument decides whether the loading view is shown and is kept for a retry; the
    // request below carries Util::getPWKey(username) instead.
    if (password) ZLoading::getInstance()->show();
    if (Util::connType == 1) startVMServer();
    showLabel("正在登录...");
    hc->sid.clear();
    const Value request =
        Value::record({{"type", "login"}, {"username", username}, {"password", Util::getPWKey(username)}});
    send(forServer(request), bind(&GameConnect::loginRet));
}

void GameConnect::loginAgain() {
    login(tun_, tpw_);
}

// True when the letter is open; its closing brings the login back.
bool GameConnect::showUpdateLog() {
    if (!isShowUpdateLog) return false;

    const auto store = SaveLogic::getInstance();
    Value stamp;
    // If the stamp cannot be read it stays absent, and the login goes on without the letter.
    guardQuietly([&] {
        stamp = updateLogStamp();
        if (stamp == store->getObject(kShownUpdateLog)) isShowUpdateLog = false;
    });
    const Function openLetter = Util::plugin("书信");
    if (!isShowUpdateLog || stamp.isAbsent() || !openLetter || Util::appConfig["noUpdate"] == "true")
        return false;

    // Cleared before the letter opens, or its closing would call login() and open it again.
    isShowUpdateLog = false;
    // A letter that fails to open gives false here, and login() carries on with its request.
    return guard("updateLogErr:", [&] {
        store->saveObject(kShownUpdateLog, stamp);
        const auto letter = openLetter(updateLogName).as<EventDispatcher>();
        letter->addEventListener(kLetterClosing, bind(&GameConnect::letterClosing));
        ZLoading::disposeInstance();
    });
}

void GameConnect::letterClosing(const Event& event) {
    event.currentTarget->removeEventListener(kLetterClosing, bind(&GameConnect::letterClosing));
    loginAgain();
}

void GameConnect::loginRet(const Value& reply, const Value&, const Value& request) {
    const Function retry = bind(&GameConnect::loginAgain);
    if (reply.isAbsent()) return alertLoginFailure("登陆异常，未知错误，点击确定以后重新尝试登陆", retry);

    // A listener that throws does not stop the login, but one may dispose this object, hence the
    // check that follows.
    guard("loginRetErr:", [&] { dispatchEventWith(EVENT_LOGIN, false, reply); });
    if (isDisposed()) return;

    if (reply["type"] == "result") {
        openAccount(request["username"].str());
    } else if (reply["code"] == kWrongPassword) {
        alertLoginFailure("登陆异常，密码可能已经变更，请尝试重新输入密码", Util::logout);
    } else {
        alertLoginFailure("登陆异常，错误号:" + reply["code"].toText(), retry);
    }
}

void GameConnect::openAccount(const std::string& username) {
    tun_.clear();
    tpw_.reset();
    Util::username = username;
    const bool isChannelAccount = Util::isSDKStart && !Util::isDemo;
    // For "abc" the key is "abc" on a channel account and "abc_abc" otherwise; once a role is
    // entered, getOtherUserData() replaces it.
    SaveLogic::getInstance()->updateKey(isChannelAccount ? username : username + "_" + username);
    ZSql::getInstance()->init(username, Util::getPWKey(username));
    DebugClientConn::getInstance()->checkRestart();
    getUserLevelInfo(Function(RoleInfo::getInstance(), &RoleInfo::receUserLevelInfo));
}

void GameConnect::getUserLevelInfo(const Function& retFun, const Value& cs, int job) {
    showLabel("正在获取用户数据...");
    const Value request = Value::record(
        {{"type", "getUserLevelInfo"}, {"job", job == kOwnJob ? RoleInfo::getInstance()->job() : job}});
    const auto levelsRet = [self = Ref(this), retFun, cs](const Value& reply) {
        // Guarded so that the role list is requested whatever retFun does; the login depends on
        // this reply to go on.
        guardQuietly([&] { retFun(reply["data"], cs); });
        self->clickErrGetRoleList();
    };
    hc->send(request, levelsRet, nullptr, /*isGetLocal=*/true);
}

}  // namespace quorin
