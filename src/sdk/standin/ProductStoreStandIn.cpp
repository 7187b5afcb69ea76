#include "sdk/standin/ProductStoreStandIn.h"

#include "platform/storage/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "sdk/standin/Recorder.h"

namespace quorin::launcher {
namespace {

const auto kClass = defineClass<ProductStoreStandIn>("store.ProductStore")
                        .method("requestProductsDetails", &ProductStoreStandIn::requestProductsDetails)
                        .method("makePurchaseTransaction", &ProductStoreStandIn::makePurchaseTransaction)
                        .method("finishTransaction", &ProductStoreStandIn::finishTransaction);

/// The unfinished transactions, by identifier.
Ref<LocalStore> ledger() {
    return LocalStore::open("productStore");
}

void note(Key operation, std::initializer_list<Value> arguments) {
    Recorder::note("productStore", operation, std::vector(arguments));
}

}  // namespace

void ProductStoreStandIn::construct(const Value& other) {
    other_ = other;
    const Value unfinished = Value::list();
    for (const Value& transaction : ledger()->data().items()) unfinished.push(transaction);
    if (unfinished.size() > 0) reportPaid(unfinished);
}

void ProductStoreStandIn::requestProductsDetails(const Value& productIds) {
    note("requestProductsDetails", {productIds});
    const Value products = Value::list();
    for (const Value& id : productIds.items()) products.push(Value::record({{"identifier", id}}));
    raise("productHandle", Value::record({{"type", "productDetailsSuccess"}, {"products", products}}));
}

void ProductStoreStandIn::makePurchaseTransaction(std::string_view productId, int quantity) {
    note("makePurchaseTransaction", {productId, quantity});
    const auto open = ledger();
    // No identifier may come twice, or the game would take the purchase for one that it has granted.
    double number = Clock::date();
    while (open->data().has(quorin::toText(number))) ++number;

    const std::string identifier = quorin::toText(number);
    const Value transaction = Value::record({{"productIdentifier", productId},
                                             {"identifier", identifier},
                                             {"receipt", fmt::format("receipt:{}:{}", productId, identifier)},
                                             {"error", nullptr}});
    open->set(identifier, transaction);
    open->flush();
    reportPaid(Value::list({transaction}));
}

void ProductStoreStandIn::finishTransaction(Key identifier) {
    note("finishTransaction", {identifier});
    const auto open = ledger();
    if (open->remove(identifier)) open->flush();
}

void ProductStoreStandIn::reportPaid(const Value& transactions) const {
    raise("transactionHandle",
          Value::record({{"type", "purchaseTransactionSuccess"}, {"transactions", transactions}}));
}

void ProductStoreStandIn::raise(Key handler, const Value& event) const {
    EventLoop::post([other = other_, name = Text::of(handler), event] {
        if (const Value handle = other[name]) handle(event);
    });
}

}  // namespace quorin::launcher
