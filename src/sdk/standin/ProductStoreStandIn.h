#pragma once

#include "runtime/Object.h"

namespace quorin::launcher {

/// Stands in for a phone's in-app purchase store. It knows every product, and its player pays for everything.
/// Like a real store it reports a paid transaction again at each launch, until the game has finished it.
class ProductStoreStandIn : public Object {
public:
    /// Events go to `transactionHandle` and `productHandle` of the option record, a turn after their cause.
    void construct(const Value& other);

    void requestProductsDetails(const Value& productIds);
    void makePurchaseTransaction(std::string_view productId, int quantity);
    void finishTransaction(Key identifier);

private:
    void raise(Key handler, const Value& event) const;
    void reportPaid(const Value& transactions) const;

    Value other_;
};

}  // namespace quorin::launcher
