#pragma once

#include "sdk/ExtensionContext.h"

namespace quorin::launcher {

/// Stands in for a sales channel's store, login and payment SDK, which only a real phone has. It notes each
/// call with `Recorder`, and answers as a player who agrees to everything would make it.
class StoreStandIn : public ExtensionContext {
public:
    Value call(Key name, Args arguments) override;
    /// Raises a status event in the next turn.
    void raise(Key code, std::string_view level = "");

private:
    void login();
    /// `given` is the list of arguments, which differ from channel to channel.
    void pay(const Value& given);
    /// Tells the game's server of a payment, as the channel's would. If that fails, so does the payment.
    void notify(std::string_view address, const std::string& orderId, const Value& details);
    void reportPayment(bool isPaid, const Value& details);
};

}  // namespace quorin::launcher
