// What the sales channel's SDK reports, turned into logins, grants and exits.

#include "logic/boot/MainLogic.h"
#include "logic/rules/Payment.h"
#include "logic/session/GameConnect.h"
#include "logic/session/GameLogic.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/LogMask.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/account/Login.h"

namespace quorin {
namespace {

/// Stands in the stored account of a channel's user, who has no password. It is never sent.
constexpr std::string_view kNoPassword = "--------";
constexpr double kStoreDialogMs = 100;
constexpr double kDebugTipMs = 5000;

void closeLoginScreen() {
    if (const auto screen = Login::instance) screen->dispose();
}

void hideFloatView() {
    // A failing SDK call is swallowed, so the login that follows still goes ahead.
    if (!Util::isShowStats) guardQuietly([] { Util::getSDK()["setFloatView"](false); });
}

// Copies one level deep: a key found in both takes the value of `from`, and the other keys of `to`
// stay.
void copyFields(const Value& from, const Value& to) {
    for (const auto& [key, value] : from.entries()) to.set(key, value);
}

// The flag is written into the caller's own record, and that same record is what gets sent.
void sendToServer(const Value& request, const Function& receFun, const Value& cs = {},
                  bool replacesEarlier = true) {
    request.set("forceSendToServer", true);
    GameConnect::getInstance()->send(request, receFun, cs, replacesEarlier);
}

void alertExitApp(const std::string& message) {
    ZAlert::show(message, ZAlert::OK, GameLogic::stopExit);
}

void loginAs(const std::string& username, const Value& user) {
    if (username.empty()) return alertExitApp("登录出现异常,没有成功获取到用户ID");
    Util::userObj = user;
    SaveLogic::getInstance()->saveObject(SaveLogic::kAccountKey,
                                         Value::record({{"un", username}, {"pw", kNoPassword}}));
    GameConnect::getInstance()->login(username, std::string(kNoPassword));
}

// Only an answer that was read can refuse. If parsing fails, `isRefused` stays false and `user`
// stays empty, so the game does not exit, but without a `PlayerId` no login starts either.
void loginVerified(const std::string& level) {
    closeLoginScreen();
    const Value user = Value::record();
    bool isRefused = false;
    guard("CHECK_LOIGN_FROM_SERVER_ERR:", [&] {
        const Value answer = json::parse(level);
        isRefused = answer["retCode"] != 0;
        copyFields(answer, user);
    });
    if (isRefused) return GameLogic::stopExit();
    Util::userObj = user;
    if (user["PlayerId"]) loginAs(user["PlayerId"].str(), user);
}

/// Some SDKs describe their user in JSON, and others as "User[uid=7, name=Ash]".
Value readUser(const std::string& level) {
    // The quiet guard keeps a failed parse from ending the function, so the bracketed form is
    // still tried below.
    const Value user = Value::record();
    guardQuietly([&] { copyFields(json::parse(level), user); });
    if (const Value usertype = user["usertype"]) {
        Util::usertype = usertype.str();
        Log::debug("usertype:" + usertype.str());
        Util::saveSDK("setAccountType", usertype);
    }
    if (!text::contains(level, "[")) return user;
    // "User[uid=7, name=Ash]" is cut to "uid=7, name=Ash" and split into "uid=7" and " name=Ash";
    // trimming removes the space after the comma, which gives uid "7" and name "Ash". Pieces
    // without "=" are skipped.
    for (const std::string& pair : text::split(text::before(text::after(level, "["), "]"), ",")) {
        if (text::contains(pair, "="))
            user.set(text::trim(text::piece(pair, "=", 0)), text::trim(text::piece(pair, "=", 1)));
    }
    return user;
}

// Two channels log in straight from the answer. The others only hand the access token to the SDK,
// and no login starts here for them.
void useToken(const Value& answer, const Value& cs, const Value& request) {
    // The prefix keeps equal ids of different channels apart: id 42 on "qv" logs in as "qv_42". A
    // missing id passes an empty name, which `loginAs` answers with the exit alert.
    const auto enter = [](const std::string& prefix, const Value& id, const Value& user) {
        if (id) user.set("openid", prefix + id.str());
        loginAs(id ? user["openid"].str() : "", user);
    };
    if (Util::CHANNEL == "qv") {
        if (answer["errcode"] != "200")
            return alertExitApp("登录出现异常,错误号:" + answer["errcode"].toText());
        // `cs` is the SDK's login record that `exchangeCode` sent along, so the user ends up with
        // the fields of both; on a clash the server's value wins.
        copyFields(answer, cs);
        enter("qv_", request["uid"], cs);
    } else if (Util::CHANNEL == "wendo") {
        if (answer["retcode"] != "0")
            return alertExitApp("登录出现异常,错误号:" + answer["retcode"].toText());
        enter("wendo_", answer["data"]["openid"], answer["data"]);
    } else {
        Util::getSDK()["setTokenToSDK"](answer["data"]["access_token"]);
    }
}

void getTokenRet(const Value& reply, const Value& cs, const Value& request) {
    // An unreadable reply ends in the exit alert instead of an exception leaving the callback.
    try {
        // The reply can carry an access token, so it is masked before it reaches the log.
        Log::debug(maskSecrets(json::stringify(reply)));
        useToken(json::parse(reply["data"].view()), cs, request);
    } catch (const std::exception& error) {
        alertExitApp(fmt::format("登录出现异常:{}", error.what()));
    }
}

void exchangeCode(const std::string& level) {
    hideFloatView();
    if (Util::CHANNEL == "qv") {
        const Value login = json::parse(level);
        // The uid goes into the request because `useToken` reads it back from there, not from the
        // answer.
        sendToServer(Value::record({{"type", "oauth_qv"}, {"uid", login["uId"]}, {"code", login["session"]}}),
                     getTokenRet, login);
    } else if (Util::CHANNEL == "wendo") {
        const Value login = json::parse(level);
        sendToServer(Value::record({{"type", "oauth_wendo"}, {"code", login["code"]}, {"uid", login["uid"]}}),
                     getTokenRet);
    } else {
        // For the other channels the event's text is itself the code, so it is sent unparsed.
        sendToServer(Value::record({{"type", "oauth"}, {"code", level}}), getTokenRet);
    }
}

/// A product's name for analytics.
std::string describe(const Value& row) {
    // The first match wins: the row's own name, then diamonds, then gold, then the id of a known
    // item. A row that grants both diamonds and gold is therefore described by its diamonds alone,
    // and the id counts only when `par` is empty.
    if (row["name"]) return fmt::format("购买“{}”", row["name"]);
    const Value par = Util::formatParams(row["par"]);
    if (par.has("钻")) return fmt::format("购买“{}”个钻石", par["钻"]);
    if (par.has("金币")) return fmt::format("购买“{}”个金币", par["金币"]);
    if (!row["par"] && row["id"] && Util::getPropByStr(row["id"].str())) return "购买" + row["id"].str();
    return "未找到说明";
}

void receOrderRet(const Value& reply, const Value&, const Value& request) {
    const Value orderId = reply["orderId"];
    // Without an order id the receipt is not confirmed, so the payment is aborted before anything
    // is granted.
    if (orderId.isAbsent()) return GameUtil::abortPayment("购买出现异常，验证商品收据异常");
    // The product is read back from the request that `sendReceipt` built, so each reply is matched
    // to its own purchase even while several receipts are under way.
    const Value info = json::parse(request["info"].view());
    const Value row = GameUtil::findProductOrTell(info["productId"].str());
    if (!row) return;
    GameUtil::closePayMask();
    GameUtil::reportChargeRequest(request["amount"], orderId, describe(row), info["productId"], 1);
    GameUtil::paySuccess(info, orderId.str(), orderId.str());
    GameUtil::payEnd(request["InAppPurchaseData"]);
}

void sendReceipt(const Value& details) {
    const Value purchase = json::parse(details["InAppPurchaseData"].view());
    // The purchase data travels as the text received, next to its signature, since re-encoding the
    // parsed copy could change that text. Only price and product come from the copy; a price of
    // 600 gives an amount of 6.
    const Value request =
        Value::record({{"type", "addOrder"},
                       {"InAppDataSignature", details["InAppDataSignature"]},
                       {"InAppPurchaseData", details["InAppPurchaseData"]},
                       {"amount", purchase["price"].toNumber() / 100},
                       {"info", json::stringify(Value::record({{"productId", purchase["productId"]}}))}});
    // Several receipts may leave together.
    sendToServer(request, receOrderRet, {}, /*replacesEarlier=*/false);
}

void paymentEnded(const Value& result) {
    const bool isPaid = result["r"] == "0";
    // After a paid result the mask stays up, because the purchase still has to be confirmed; on
    // "corvel" it is `receOrderRet` that closes it.
    if (!isPaid) GameUtil::closePayMask();
    if (Util::CHANNEL == "corvel") {
        if (isPaid) sendReceipt(result["d"]);
    } else if (isPaid) {
        // Only "wendo" passes its result data on to the check; the other channels start it with an
        // empty value.
        GameUtil::startCheckPay(Util::CHANNEL == "wendo" ? result["d"] : Value());
    } else {
        if (Util::isDebugConfig()) Util::showTip("支付取消:" + result["r"].toText(), kDebugTipMs);
        GameUtil::removeCheckPay();
    }
}

void iosPayEnd(const std::string& productId, const std::string& orderId, const MaybeText& identifier) {
    GameUtil::closePayMask();
    GameUtil::paySuccess(Value::record({{"productId", productId}}), orderId, identifier);
    GameUtil::payEnd(orderId);
    // Finishing comes after the grant: the store delivers an unfinished transaction again, so a
    // failure in the lines above does not lose the purchase. Without an identifier there is
    // nothing to finish.
    if (const Value store = MainLogic::option("productStore"); store && identifier)
        store["finishTransaction"](identifier);
}

void storePurchaseEnded(const Value& order) {
    // `params` is optional JSON text; without it the identifier is missing and `iosPayEnd` skips
    // the finishing step.
    const Value params = order["params"] ? json::parse(order["params"].view()) : Value();
    Timer::setTimeout(iosPayEnd, kStoreDialogMs, order["productid"], order["orderid"],
                      params.opt("identifier"));
}

}  // namespace

void GameLogic::onStatus(const Event& event) {
    // The guard spans parsing and handling, so a malformed event is reported under this label and
    // does not throw into the event's sender.
    guard("SDK返回处理异常:", [&] {
        const std::string code = event.data["code"].str();
        const std::string level = event.data["level"].str();
        // The whole of a login code's event is a secret, in whatever form the channel gives it.
        const std::string shown = code == "CODE_EXCHANGE_TOKEN" ? "****" : maskSecrets(level);
        Log::debug("SDK返回:" + json::stringify(Value::record({{"code", code}, {"level", shown}})));

        // The number is only stored here; nothing in this handler acts on it. As `code` does not
        // change, at most one of these branches runs per event, and an unknown code is merely
        // logged.
        if (code == "CHECK_PAY_RET") Util::payRet = Value(level).toInt();
        if (code == "CHECK_LOIGN_FROM_SERVER") loginVerified(level);
        if (code == "CODE_EXCHANGE_TOKEN") exchangeCode(level);
        if (code == "ENTER_GAME") enterGame(level);
        if (code == "PAY_RESULT") paymentEnded(json::parse(level));
        if (code == "PAY_ORDERID_FROM_SDK") storePurchaseEnded(json::parse(level));
        if (code == "LOGIN_CLOSE") stopExit();
        if (code == "LOGOUT") Util::logout();
    });
}

void GameLogic::enterGame(const std::string& level) {
    closeLoginScreen();
    hideFloatView();
    const Value user = readUser(level);
    // Listening starts before `loginAs`, so that the result of the login cannot arrive unheard.
    listenToLogin();
    loginAs(user["uid"].str(), user);
}

}  // namespace quorin
