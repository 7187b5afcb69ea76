/*
 * Carries a real-money order from the channel's SDK to the granted goods. payLogic records the
 * order in currPayObj and hands it over through callPay; startCheckPay then polls the server
 * through checkPay and checkPayRet, and paySuccess grants and acknowledges the paid order.
 * currPayObj holds one order at a time and is cleared by editOrder. Granted ids and purchase
 * counts go through SaveLogic, so an order that is reported twice is granted once.
 */
#include "logic/rules/Payment.h"

#include <cmath>

#include "game/connserver/HttpConnect.h"
#include "game/role/RoleInfo.h"
#include "logic/mission/MissionLogic.h"
#include "logic/session/GameConnect.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Params.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/State.h"
#include "ui/ZMaskLoading.h"

namespace quorin::GameUtil {
namespace {

/// The ids of the orders and store transactions that this device has granted.
constexpr std::string_view kGrantedKey = "orderFin";
/// How often each product has been bought.
constexpr std::string_view kCountsKey = "rmb_productId";
// The states of an order on the server.
constexpr int kPaid = 1;
constexpr int kAcknowledged = 2;
constexpr double kPollMs = 3000;
constexpr double kWarningMs = 5000;
constexpr std::string_view kPayFailedTip = "<font color='#ff0000'>支付调用遇到异常:(</font>";
/// A game without any store, as on the desktop, says so plainly: the red line of a failed call reads as a
/// fault of the game there.
constexpr std::string_view kNoStoreTip = "这台设备上不能用真实货币购买";

/// The order that is with the SDK: {amount, orderId, productName, productId}.
Value currPayObj;

void warn(std::string_view tip) {
    Util::showTip(tip, kWarningMs);
    closePayMask();
}

// A key that was never saved, or that holds something other than a record, reads as an empty
// record, so callers can index it and add to it without a check.
Value readMap(std::string_view key) {
    const Value map = SaveLogic::getInstance()->readFromSql(key);
    return map.isRecord() ? map : Value::record();
}

// The third field joins both ids, so mission 12 and product p6 are counted under "12_p6".
void reportPayStep(std::string_view step, const std::string& productId) {
    const Value missionId = MissionLogic::getInstance()->getMainMission().opt("id").maybeText();
    const Value fields = Value::record(
        {{"道具", productId}, {"任务", missionId}, {"任务和道具", missionId.toText() + "_" + productId}});
    Util::saveSDK(step, fields);
}

// currPayObj is cleared only if it is the order being edited. Closing an older order therefore
// leaves a newer one in place, which may still be with the SDK.
void editOrder(const Value& otype, const Value& orderId) {
    const Value request = Value::record(
        {{"type", "editOrder"}, {"otype", otype}, {"orderId", orderId}, {"forceSendToServer", true}});
    GameConnect::getInstance()->send(request, nullptr, nullptr, /*isClearParentCatch=*/false);
    if (currPayObj.opt("orderId") == orderId) currPayObj = nullptr;
}

/// False where the build has no store SDK, as on the desktop: nothing there can take a payment.
bool callPay(const std::string& url, const Value& request, const Value& sign) {
    const Value sdk = Util::getSDK();
    if (!sdk) {
        trace("支付异常:没有支付SDK");
        return false;
    }
    const Value pay = sdk["pay"];
    const Value amount = currPayObj["amount"];
    const Value orderId = currPayObj["orderId"];
    const Value productId = currPayObj["productId"];
    // The SDKs differ in the order and number of their arguments, so each branch is a contract
    // with its channel and cannot be merged with another.
    if (Util::CHANNEL == "qv") {
        // This channel gets a whole amount, rounded up: 5.5 goes out as 6.
        pay(std::ceil(amount.toNumber()), orderId,
            json::stringify(Value::record({{"productId", productId}})));
    } else if (Util::CHANNEL == "wendo") {
        const Value info = request["info"];
        // Asterisks are logged in place of the signature, so its value stays out of the log.
        Log::debug("sign:****", Log::TIP);
        pay(orderId, info["extInfo"], url, amount, info["productDesc"], info["productName"], "", "",
            info["level"].toText(), "", info["roleId"].toText(), info["roleName"], "", sign);
    } else {
        // Here the order id goes out with Util::vtype and an underscore before it, while checkPay
        // asks the server for the bare id.
        const auto role = RoleInfo::getInstance();
        const std::vector<Value> arguments{amount,
                                           Value(Util::vtype).toText() + "_" + orderId.str(),
                                           role->roleId(),
                                           url,
                                           currPayObj["productName"],
                                           productId,
                                           role->roleName()};
        if (Util::isDebugConfig()) Log::debug(Value(arguments).toText(), Log::TIP);
        pay.apply(arguments);
    }
    // True means that the SDK was called, not that the player has paid; that is learned from the
    // server's order state.
    return true;
}

void checkPay(const Value& payResult);

// Looks at the first order of the reply. One that is not paid yet, or a reply without a list of
// orders, leads to another poll after kPollMs.
void checkPayRet(const Value& reply, const Value& payResult) {
    const Value orders = reply.opt("data");
    const Value order = orders.isList() ? orders[0] : Value();
    if (order.opt("type") != kPaid) {
        // A logout ends the poll; the next login settles the order.
        const auto driver = GameConnect::instance;
        Timer::setTimeout(
            [driver, payResult] {
                if (driver == GameConnect::instance) checkPay(payResult);
            },
            kPollMs);
        return;
    }
    paySuccess(order["info"], order["orderId"].str());
    if (const Value transNo = payResult.opt("transNo")) {
        payEnd(transNo);
        Log::debug("payEnd:" + transNo.str(), Log::TIP);
    }
}

// The order in currPayObj goes before the channel's cpOrderNumber, which serves when nothing is
// held in memory, as after a restart. With neither, the poll ends in a warning and the overlay
// closes.
void checkPay(const Value& payResult) {
    const Value orderId = currPayObj ? currPayObj["orderId"] : payResult.opt("cpOrderNumber");
    if (!orderId) return warn("异常！未找到支付ID");
    const Value request =
        Value::record({{"type", "getOrder"}, {"orderId", orderId}, {"forceSendToServer", true}});
    GameConnect::getInstance()->send(request, checkPayRet, payResult);
}

/// Gives how often the product has now been bought.
int countPurchase(const std::string& productId) {
    const Value counts = readMap(kCountsKey);
    // The first purchase gives 1, which is the value that grantOnce tests before it doubles the
    // diamonds.
    const int count = counts[productId].toInt() + 1;
    counts.set(productId, count);
    SaveLogic::getInstance()->saveToSql(kCountsKey, counts);
    return count;
}

// A failure to show a gain must not keep its order open, or the next login would grant it again.
template <class Work>
void present(Work&& work) {
    guard("支付回调异常:", work);
}

// Doubling concerns the diamonds alone: 60 diamonds and 100 gold become 120 diamonds and 100 gold.
// A currency missing from `par` brings no tip and no change to the role.
void grantCurrencies(const Value& par, bool isDoubled) {
    const auto role = RoleInfo::getInstance();
    const int diamonds = toInt(par.opt("钻").toInt() * (isDoubled ? 2.0 : 1.0));
    const int gold = par.opt("金币").toInt();
    if (par.has("钻")) {
        Util::showTip(fmt::format("获得钻石:{}", diamonds));
        role->modifyDiamond(diamonds, true, "花费人民币获得钻");
    }
    if (par.has("金币")) {
        Util::showTip("获得金币:" + par["金币"].str());
        role->modifyGold(gold, true, "花费人民币获得金币");
    }
    present([&] {
        Util::showGetEffect({Util::stageW / 2, Util::stageH / 2}, gold, diamonds, 0, nullptr,
                            Point{Util::stageW / 2, 0});
    });
}

// An id that getPropByStr can read as a list of rewards grants that list. Only when it yields
// nothing is the id taken as one piece of equipment or one item, as `isEquipment` says.
void grantGoods(const std::string& id, bool isEquipment) {
    const auto role = RoleInfo::getInstance();
    if (const Value rewards = Util::getPropByStr(id); rewards.size() > 0) {
        role->getParr(rewards);
        present([&] { Util::showGetEffectByArr(rewards); });
    } else if (isEquipment) {
        role->buyEquip(id, nullptr, 0);
    } else {
        role->buyItem(id, 1, 0);
    }
}

// Order id and identifier are saved in one write, so that either of them is enough to recognise
// the purchase later.
void markGranted(std::string_view orderId, const MaybeText& identifier = {}) {
    const Value granted = readMap(kGrantedKey);
    granted.set(orderId, true);
    if (identifier) granted.set(*identifier, true);
    SaveLogic::getInstance()->saveToSql(kGrantedKey, granted, /*isSendToServer=*/false);
}

/// False when the order stays open for a later try.
bool grantOnce(const Value& info, std::string_view orderId, const MaybeText& identifier) {
    const Value granted = readMap(kGrantedKey);
    // True for an order granted earlier lets paySuccess acknowledge it again, which closes an
    // order whose first acknowledgement did not get through.
    if (granted[orderId]) return true;
    // The same store transaction has come under another order id. Nothing is granted again, but
    // the new id is marked too, so that the test above catches it next time.
    if (identifier && granted[*identifier]) {
        markGranted(orderId);
        return true;
    }
    const std::string productId = info.opt("productId").str();
    // An order without a product id is marked and closed, as a later try would have nothing more
    // to go on. An unknown product below stays open instead, and can be granted once the table has
    // its row.
    if (productId.empty()) {
        warn("未找从支付的回调中找到商品ID");
        markGranted(orderId);
        return true;
    }
    const Value row = getPidData(productId);
    if (!row) {
        warn("未找找到商品，商品ID:" + productId);
        return false;
    }
    // The purchase is counted for each product on its own, so the first purchase of another
    // product can be doubled as well, provided that its row has the etype "人民币".
    const bool isFirst = countPurchase(productId) == 1;
    Util::saveSDK("onChargeSuccess", orderId);
    if (row["par"]) grantCurrencies(Util::formatParams(row["par"]), isFirst && row["etype"] == "人民币");
    if (row["id"]) grantGoods(row["id"].str(), row["type"] == 1);
    // The goods reach the disk before the mark does, so that a kill cannot leave the mark without them.
    RoleInfo::getInstance()->flushSaves();
    markGranted(orderId, identifier);
    present([&] { reportPayStep("付费", productId); });
    guardQuietly([] { Util::callPlugin("flushbuy"); });
    return true;
}

// Initialised at program start, which makes the two functions known by name under
// "logic.GameUtil".
const auto kMembers = defineStatics("logic.GameUtil")
                          .staticFunction("payLogic", payLogic)
                          .staticFunction("getPidData", getPidData);

}  // namespace

// Sheets are searched in table order, and the rows of each in the order of lastFirst; the first
// match wins. A product id that occurs twice is thus decided by position.
Value getPidData(std::string_view productId) {
    const std::string path = Util::tablePath("daojubiao/" + PinYinUtil::toPinyin("商城充值") + ".jobj");
    const Value table = ZAssetManager::getInstance()->readJson(path);
    for (const Value& sheet : table.items()) {
        for (const Value& row : lastFirst(sheet)) {
            if (row.opt("productId") == productId) return row;
        }
    }
    return nullptr;
}

// The caller must still test for null and stop: this closes the overlay and shows the tip, but
// does not throw.
Value findProductOrTell(std::string_view productId) {
    const Value row = getPidData(productId);
    if (!row) abortPayment(fmt::format("购买出现异常，没有找到要购买的商品：{}", productId));
    return row;
}

void closePayMask() {
    if (ZMaskLoading::instance) ZMaskLoading::instance->close(kPayMask);
}

void abortPayment(std::string_view tip) {
    closePayMask();
    Util::showTip(tip);
}

void reportChargeRequest(const Value& amount, const Value& orderId, const Value& productName,
                         const Value& productId, const Value& num) {
    Util::saveSDK("onChargeRequest", Value::record({{"amount", amount},
                                                    {"orderId", orderId},
                                                    {"productName", productName},
                                                    {"productId", productId},
                                                    {"num", num}}));
}

void payLogic(double amount, const std::string& orderId, const std::string& url,
              const std::string& productName, const std::string& productId, const Value& num,
              const Value& request, const Value& sign) {
    reportChargeRequest(amount, orderId, productName, productId, num);
    // callPay reads the order from here and not from parameters, so it has to be set before the
    // handover.
    currPayObj = Value::record(
        {{"amount", amount}, {"orderId", orderId}, {"productName", productName}, {"productId", productId}});
    Log::debug(fmt::format("发送到SDK:{} url:{}", json::stringify(currPayObj), url), Log::TIP);
    // Stays false when callPay finds no SDK and also when it throws inside the guard, so both
    // cases reach the cleanup below.
    bool isHandedOver = false;
    guard("支付异常:", [&] {
        reportPayStep("预付费", productId);
        isHandedOver = callPay(url, request, sign);
    });
    if (isHandedOver) return;
    abortPayment(Util::getSDK() ? kPayFailedTip : kNoStoreTip);
    // The SDK never took the order, so it is cancelled on the server, and currPayObj is emptied
    // along with it.
    removeCheckPay();
}

// The overlay stays up between polls; paySuccess and warn take it away.
void startCheckPay(const Value& payResult) {
    if (ZMaskLoading::instance) ZMaskLoading::instance->show(kPayMask, "正在获取订单状态，请稍后...");
    checkPay(payResult);
}

// The guard keeps a missing SDK or a failing call from throwing into checkPayRet.
void payEnd(const Value& transaction) {
    guard("payEndErr:", [&] { Util::getSDK()["payEnd"](transaction); });
}

// The server hears of the grant only after grantOnce has returned true. A false result or an
// exception leaves the order open there, and a later try begins again with the check of the
// granted ids.
void paySuccess(const Value& info, std::string_view orderId, const MaybeText& identifier) {
    try {
        const bool isSettled =
            grantOnce(info.isText() ? json::parse(info.view()) : info, orderId, identifier);
        closePayMask();
        if (isSettled) editOrder(kAcknowledged, orderId);
    } catch (const std::exception& error) {
        warn(fmt::format("支付回调异常:{}", error.what()));
    }
}

// With neither an id nor a current order, nothing is sent.
void removeCheckPay(const MaybeText& orderId) {
    if (const Value id = orderId ? Value(*orderId) : currPayObj.opt("orderId")) editOrder("del", id);
}

}  // namespace quorin::GameUtil
