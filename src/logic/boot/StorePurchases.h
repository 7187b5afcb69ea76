#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Settles the purchases of an in-app store that the launcher may bring: each paid transaction becomes an
/// order on the server, which the store SDK then completes.
class StorePurchases : public Object {
public:
    /// When the launcher's options hold a `productStore`, puts the two event handlers beside it.
    void construct(const Value& other);

    /// Without a list, the transactions that arrived before the login had ended.
    void checkPurchaseTransaction(const Value& transactions);

private:
    void transactionHandle(const Value& event);
    void keep(const Value& transactions);
    void abandon(const Value& transactions, bool isCancelled) const;

    Value productStore_;
    /// Paid and not yet sent to the server, each once.
    std::vector<Value> tsCatch_;
};

}  // namespace quorin
