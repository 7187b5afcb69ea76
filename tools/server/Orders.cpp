#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "server/GameServer.h"
#include "server/Secrets.h"
#include "tooles/text/PinYinUtil.h"

namespace quorin::server {
namespace {

/// The states of an order.
constexpr int kOpen = 0;
constexpr int kPaid = 1;
constexpr int kDelivered = 2;

/// What identifies a purchase that was paid in a store before its order was made.
Value receiptOf(const Value& request) {
    if (request["receipt"] && request["identifier"]) return "store:" + request["identifier"].str();
    if (request["InAppDataSignature"] && request["InAppPurchaseData"])
        return hashToken(request["InAppPurchaseData"].str());
    return nullptr;
}

}  // namespace

double GameServer::priceOf(std::string_view productId) const {
    for (const Value& sheet : table("daojubiao/" + PinYinUtil::toPinyin("商城充值") + ".jobj").items()) {
        for (const Value& row : sheet.items()) {
            if (row.opt("productId") == productId) return row["expend"].toNumber();
        }
    }
    refuse(Refusal::Unknown);
}

// The price is the table's, whatever the game says. With no store to ask, a receipt counts as genuine, but
// only ever makes one order.
void GameServer::addOrder(Call& call) {
    const Value given = call.request["info"];
    const Value info = given.isText() ? json::parse(given.view()) : given;
    const double price = priceOf(textField(info, "productId"));
    const Value current =
        firstRow("SELECT currentRole FROM accounts WHERE id = :id", call.account)["currentRole"];
    const Value receipt = receiptOf(call.request);
    const Value order = Value::record({{"orderId", randomToken()},
                                       {"account", call.account["id"]},
                                       {"role", ownRole(call, info["roleId"] ? info["roleId"] : current)},
                                       {"type", receipt ? kPaid : kOpen},
                                       {"info", json::stringify(info)},
                                       {"amount", price},
                                       {"now", date()},
                                       {"receipt", receipt}});
    db_.execute(
        "INSERT OR IGNORE INTO orders VALUES (:orderId, :account, :role, :type, :info, :amount, :now, "
        ":receipt)",
        order);

    const Value made = firstRow(
        "SELECT orderId FROM orders WHERE (orderId = :orderId OR receipt = :receipt) AND role = :role",
        order);
    if (!made) refuse(Refusal::NotYours);
    call.reply.set("orderId", made["orderId"]);
    call.reply.set("reUrl", fmt::format("http://{}/pay/notify", call.host));
    call.reply.set("sign", hashToken(made["orderId"].view()));
}

bool GameServer::markPaid(std::string_view orderId) {
    // Some channels are given the id behind the version type.
    const Value order = Value::record({{"orderId", text::afterLast(orderId, "_")}, {"paid", kPaid}});
    return db_.execute("UPDATE orders SET type = MAX(type, :paid) WHERE orderId = :orderId", order)
               .rowsAffected > 0;
}

void GameServer::getOrder(Call& call) {
    const bool isPoll = call.request["orderId"].isPresent();
    const auto result =
        db_.execute(fmt::format("SELECT orderId, type, info, amount, createtime FROM orders JOIN accounts ON "
                                "accounts.id = account"
                                " WHERE account = :account AND {} ORDER BY createtime",
                                isPoll ? "orderId = :orderId" : "role = currentRole AND type != :noType"),
                    Value::record({{"account", call.account["id"]},
                                   {"orderId", call.request["orderId"].str()},
                                   {"noType", call.request["noType"].intOr(kDelivered)}}));
    call.reply.set("data", result.rows);
}

// A paid order cannot be cancelled, nor an unpaid one delivered.
void GameServer::editOrder(Call& call) {
    const bool cancels = call.request["otype"] == "del";
    if (!cancels && call.request["otype"] != kDelivered) refuse(Refusal::Malformed);

    const Value order =
        Value::record({{"account", call.account["id"]}, {"orderId", textField(call.request, "orderId")}});
    const std::string change =
        cancels ? fmt::format("DELETE FROM orders WHERE type = {}", kOpen)
                : fmt::format("UPDATE orders SET type = {} WHERE type != {}", kDelivered, kOpen);
    if (db_.execute(change + " AND orderId = :orderId AND account = :account", order).rowsAffected == 0) {
        refuse(Refusal::Unknown);
    }
}

}  // namespace quorin::server
