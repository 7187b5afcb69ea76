#pragma once

#include <string_view>

#include "runtime/Value.h"

/// Buying the products of the top-up table (商城充值) with real money.
namespace quorin::GameUtil {

/// The id under which a payment holds the masked overlay.
inline constexpr std::string_view kPayMask = "支付";

/// The row of a product; null when there is none.
Value getPidData(std::string_view productId);
/// The same, but a missing row ends the payment with a word to the player.
Value findProductOrTell(std::string_view productId);

void closePayMask();
/// Takes the overlay away and says why.
void abortPayment(std::string_view tip);
/// Tells the analytics SDK of an order that is about to be paid.
void reportChargeRequest(const Value& amount, const Value& orderId, const Value& productName,
                         const Value& productId, const Value& num);

/// Hands an order of the server to the channel's SDK. `amount` is in yuan, `url` the address that the channel
/// notifies and `num` only for analytics. The channel "wendo" also needs the request that made the order,
/// and the server's signature.
void payLogic(double amount, const std::string& orderId, const std::string& url,
              const std::string& productName, const std::string& productId, const Value& num = {},
              const Value& request = {}, const Value& sign = {});
/// Asks the server for the current order until it is paid, and then grants it. `payResult` is the channel's
/// {cpOrderNumber, transNo}.
void startCheckPay(const Value& payResult = {});
/// Tells the SDK that the goods of a transaction have been delivered.
void payEnd(const Value& transaction);

/// Grants an order once, and acknowledges it. `info` is a record, or its JSON text, with the `productId`.
void paySuccess(const Value& info, std::string_view orderId, const MaybeText& identifier = {});
/// Cancels an order; without an id, the current one.
void removeCheckPay(const MaybeText& orderId = {});

}  // namespace quorin::GameUtil
