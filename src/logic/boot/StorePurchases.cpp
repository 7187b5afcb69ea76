/*
 * Turns the events of the store SDK into orders on the game server. A paid transaction enters
 * through `transactionHandle`, passes through the waiting list `tsCatch_`, goes out as a receipt
 * in `sendReceipt` and comes back in `iosverifyRet`, which hands the order number to the `pay` of
 * the game's SDK. Failed and cancelled transactions skip the server and are finished at the store
 * at once. Those that arrive before the login has ended stay in the list until the next call of
 * `checkPurchaseTransaction`.
 */
#include "logic/boot/StorePurchases.h"

#include <algorithm>

#include "game/connserver/HttpConnect.h"
#include "game/role/RoleInfo.h"
#include "logic/rules/Payment.h"
#include "logic/session/GameConnect.h"
#include "platform/time/Timer.h"
#include "runtime/Lists.h"
#include "runtime/codec/Json.h"
#include "tooles/Base64.h"
#include "tooles/Log.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"
#include "ui/ZMaskLoading.h"

namespace quorin {
namespace {

/// The store's own dialog is given this long to go.
constexpr double kStoreDelayMs = 100;

void showStep(std::string_view text) {
    // The text is optional: with no mask on the screen the payment goes on without it.
    if (ZMaskLoading::instance) ZMaskLoading::instance->show(GameUtil::kPayMask, std::string(text));
}

void productHandle(const Value& event) {
    Log::debug("productHandle:" + event["type"].str(), Log::TIP);
    if (event["type"] != "productDetailsSuccess") return;
    for (const Value& product : event["products"].items()) {
        // Guarded one by one, so that a product that cannot be read does not keep the rest of the
        // list out.
        guard("productHandleErr:", [&] { Util::iosProducts.put(product["identifier"], product); });
    }
}

void handToSdk(const Value& orderId, const Value& request) {
    const Value sdk = Util::getSDK();
    if (!sdk) return;
    // The product's id travels inside the JSON text of `info`, where `sendReceipt` put it, so it
    // has to be parsed out again.
    const Value productId = json::parse(request["info"].view())["productId"];
    const Value row = GameUtil::findProductOrTell(productId.str());
    if (!row) return;

    const Value name = row["name"].isPresent()  ? row["name"]
                       : row["par"].isPresent() ? row["par"]
                                                : row["id"];
    const Value amount = request["amount"];
    showStep("正在写入支付数据");
    GameUtil::reportChargeRequest(amount, orderId, name, productId, 1);
    const auto role = RoleInfo::getInstance();
    // The closing JSON text is the only argument that names the store's transaction; the others
    // describe the order, the product and the role.
    sdk["pay"](amount, orderId, role->roleId(), "", name, productId, role->roleName(),
               json::stringify(Value::record(
                   {{"identifier", request["identifier"]}, {"amount", amount}, {"pName", name}})));
}

void iosverifyRet(const Value& reply, const Value&, const Value& request) {
    if (reply["orderId"].isAbsent()) return GameUtil::abortPayment("购买出现异常，验证商品收据异常");
    guard("pay:", [&] { handToSdk(reply["orderId"], request); });
}

void sendReceipt(const Value& transaction) {
    const Value productId = transaction["productIdentifier"];
    // The price sent to the server is `expend` from this row and not a figure from the
    // transaction, so a product without a row cannot be sent.
    const Value row = GameUtil::findProductOrTell(productId.str());
    if (!row) return;

    showStep("正在验证支付");
    const Value request = Value::record({{"type", "addOrder"},
                                         {"identifier", transaction["identifier"]},
                                         {"amount", row["expend"]},
                                         {"info", json::stringify(Value::record({{"productId", productId}}))},
                                         {"receipt", Base64::Encode(transaction["receipt"].str())},
                                         {"forceSendToServer", true}});
    // Several receipts may leave together, and none may replace another.
    GameConnect::getInstance()->hc->send(request, iosverifyRet, nullptr, false, false);
}

}  // namespace

void StorePurchases::construct(const Value& other) {
    productStore_ = other.opt("productStore");
    // The handlers are installed only when there is a store, so `abandon`, which is reached
    // through them alone, can use `productStore_` without a test.
    if (!productStore_) return;
    other.set("transactionHandle", bind(&StorePurchases::transactionHandle));
    other.set("productHandle", Function(productHandle));
}

void StorePurchases::transactionHandle(const Value& event) {
    guard("transactionHandleErr:", [&] {
        const Value type = event["type"];
        const Value transactions = event["transactions"];
        Log::debug("transactionHandle:" + type.str(), Log::TIP);
        if (type == "purchaseTransactionFail" || type == "purchaseTransactionCancel") {
            abandon(transactions, type == "purchaseTransactionCancel");
        } else if (type != "purchaseTransactionSuccess") {
            return;
        } else if (GameConnect::isLoginFin) {
            // The delayed call also runs through `keep`, so it sends whatever was still waiting
            // together with the new transactions.
            Timer::setTimeout(bind(&StorePurchases::checkPurchaseTransaction), kStoreDelayMs, transactions);
        } else {
            keep(transactions);
        }
    });
}

void StorePurchases::keep(const Value& transactions) {
    for (const Value& transaction : transactions.items()) {
        const auto isSame = [&](const Value& kept) {
            return kept.opt("identifier") == transaction.opt("identifier");
        };
        // With A and B waiting, an event that brings B and C leaves A, B and C. The comparison
        // covers only what is still waiting, so an identifier that was already sent can enter
        // again.
        if (std::ranges::none_of(tsCatch_, isSame)) tsCatch_.push_back(transaction);
    }
}

void StorePurchases::abandon(const Value& transactions, bool isCancelled) const {
    Timer::setTimeout(GameUtil::closePayMask, kStoreDelayMs);
    for (const Value& transaction : lastFirst(transactions)) {
        // One guard for each transaction, so that an error in one does not leave the others
        // unfinished. A cancelled transaction is finished like a failed one, but without a tip.
        guardQuietly([&] {
            if (const Value error = transaction["error"]; error && !isCancelled) {
                Timer::setTimeout([error] { Util::showTip(error.str()); }, kStoreDelayMs);
            }
            productStore_["finishTransaction"](transaction["identifier"]);
        });
    }
}

void StorePurchases::checkPurchaseTransaction(const Value& transactions) {
    keep(transactions);
    // The exchange empties the list before the first receipt leaves, so a transaction that arrives
    // during the loop joins a fresh list and does not disturb the one being walked.
    for (const Value& transaction : lastFirst(std::exchange(tsCatch_, {}))) {
        guard("checkPurchaseTransactionErr:", [&] { sendReceipt(transaction); });
    }
}

}  // namespace quorin
