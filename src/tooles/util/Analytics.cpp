/*
 * Passes game events on to two receivers that are reached through functions of `rootObject`.
 * `saveSDK` is the entry: it hands each event to `tellAnalytics`, which drops it, sends it along a
 * route or reports it as a custom event, and then to `tellStore`, which acts for a few channels
 * only. The account routes need the object that `openAnalyticsAccount` stores, so they do nothing
 * before that.
 */
#include "tooles/util/Analytics.h"

#include <algorithm>

#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/util/State.h"

namespace quorin::Util {

Value analyticsAccount;

namespace {

constexpr Key kMissionPart = "getAnalyticsMission";
constexpr Key kItemPart = "getAnalyticsItem";
constexpr Key kCurrencyPart = "getAnalyticsVirtualCurrency";

/// The channels whose store SDK wants every event as well.
constexpr std::string_view kReportingChannels[] = {"lumbo", "qesh", "IOS"};
/// Events that the analytics SDK is not told of.
constexpr Key kUnreported[] = {"setAccount", "inStage",    "modifyGold",  "modifyDiamond",
                               "addMoney",   "addDiamond", "updateEquip", "sellItem",
                               "useItem",    "buyEquip",   "flushBuy"};

void tellAccount(Key operation, const Value& argument) {
    if (analyticsAccount) analyticsAccount[operation](argument);
}

void customEvent(Key name, const Value& obj) {
    if (rootObject.has("setAnalyticsCustomEvent")) rootObject["setAnalyticsCustomEvent"](name, obj);
}

void chargeRequest(const Value& order) {
    sdkSave(kCurrencyPart, "onChargeRequest",
            {order["orderId"], order["productId"], order["amount"], "CNY", order["num"], CHANNEL});
}

/// Diamonds that are spent count as the purchase of their reason.
void reward(const Value& change) {
    // A change of -50 with the tip "revive" is reported as one purchase of "revive" at 50; a
    // change of 50, or of 0, goes out as a reward.
    if (const double num = change["num"].toNumber(); num < 0) {
        sdkSave(kItemPart, "onPurchase", {change["tip"], 1, -num});
    } else {
        sdkSave(kCurrencyPart, "onReward", {change["num"], change["tip"]});
    }
}

void buyItem(const Value& purchase) {
    // `money` is the price of the whole purchase: 100 for 5 items is reported as 20 each.
    const double unitPrice = purchase["money"].toNumber() / purchase["num"].toNumber();
    sdkSave(kItemPart, "onPurchase", {"购买道具:" + purchase["itemId"].toText(), purchase["num"], unitPrice});
}

struct Route {
    Key name;
    void (*report)(const Value& obj);
};

// Looked up by event name. An event without a row here goes out as a custom event under its own
// name, so a row is needed only where the name, the receiver or the arguments differ.
constexpr Route kRoutes[] = {
    {"setAccountType", [](const Value& type) { tellAccount("setAccountType", type == "GUEST" ? 0 : 1); }},
    {"roleName", [](const Value& role) { tellAccount("setAccountName", role["name"]); }},
    {"userLevel", [](const Value& level) { tellAccount("setAccountLevel", level["lv"]); }},
    {"onMissionBegin", [](const Value& id) { sdkSave(kMissionPart, "onMissionBegin", {id}); }},
    {"onMissionCompleted", [](const Value& id) { sdkSave(kMissionPart, "onMissionCompleted", {id}); }},
    {"die", [](const Value& death) { customEvent("dead", death); }},
    {"onChargeRequest", chargeRequest},
    {"onChargeSuccess", [](const Value& id) { sdkSave(kCurrencyPart, "onChargeSuccess", {id}); }},
    {"onUse",
     [](const Value& use) {
         sdkSave(kItemPart, "onUse", {use["id"], use["num"]});
     }},
    {"onReward", reward},
    {"buyItem", buyItem},
};

void tellAnalytics(Key name, const Value& obj) {
    // Comes before the routes, so a name in `kUnreported` stays silent even if it has a row. The
    // store is still told of it.
    if (std::ranges::count(kUnreported, name) > 0) return;

    const auto route = std::ranges::find(kRoutes, name, &Route::name);
    route == std::end(kRoutes) ? customEvent(name, obj) : route->report(obj);
}

void tellStore(Key name, const Value& obj) {
    if (std::ranges::count(kReportingChannels, CHANNEL) == 0) return;
    if (const Value sdk = getSDK()) sdk["custumEvent"](name, obj);
}

const auto kMembers = defineStatics("tooles.Util").staticFunction("getSDK", getSDK);

}  // namespace

Value getSDK() {
    return rootObject.has("getSDK") ? rootObject["getSDK"]() : nullptr;
}

Value sdkSave(Key accessor, Key operation, const std::vector<Value>& args) {
    Value result = nullptr;
    // The result stays null when the accessor is missing, when it gives nothing and when either
    // call throws; a caller cannot tell these apart.
    guard(fmt::format("sdkSaveErr:{} ", accessor), [&] {
        if (!rootObject.has(accessor)) return;
        if (const Value part = rootObject[accessor]()) result = part[operation].apply(args);
    });
    return result;
}

void saveSDK(Key name, const Value& obj) {
    if (isDemo) return;

    if (isDebugConfig()) {
        // Guarded apart from the reports, so that an `obj` that cannot be written as JSON is still
        // reported.
        guardQuietly(
            [&] { Log::debug(fmt::format("saveSDK:{} obj:{}", name, json::stringify(obj)), Log::TIP); });
    }
    // Each receiver has its own guard: a failure in the analytics SDK does not keep the store from
    // being told.
    guard("saveSDKErr:", [&] { tellAnalytics(name, obj); });
    guard("saveSDK:", [&] { tellStore(name, obj); });
}

void openAnalyticsAccount() {
    // Must precede the account type, which `tellAccount` sends to the object stored here. The
    // account is opened in a demo build too, whereas `saveSDK` then returns at once.
    analyticsAccount = sdkSave("getAnalyticsAccount", "setAccount", {roleId()});
    if (usertype) saveSDK("setAccountType", *usertype);
}

}  // namespace quorin::Util
