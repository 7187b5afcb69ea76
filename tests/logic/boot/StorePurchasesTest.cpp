/*
 * Drives the purchase handler from both ends. `report` plays the store by calling the
 * `transactionHandle` that constructing the handler puts into the shared `other` record, and a
 * FakeServer takes the resulting requests. Transactions reported before the login wait for
 * `checkPurchaseTransaction`; with `isLoginFin` set they go to the server during `report` itself.
 * The outcome is read from the server's request list, from `finished` for transactions handed back
 * to the store, and from `tips` for what the player is told.
 */
#include <gmock/gmock.h>

#include "logic/boot/StorePurchases.h"
#include "logic/session/GameConnect.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class StorePurchasesTest : public EngineTest {
protected:
    StorePurchasesTest() {
        provideTable("商城充值",
                     json::parse(R"({"钻": [{"id": 3, "productId": "gems", "expend": 6, "par": "60钻"}]})"),
                     "daojubiao");
        GameConnect::getInstance()->hc = server;
        Util::pluginObj.set("uiTip", Function([this](const std::string& text) { tips.push_back(text); }));
        const Function finish = [this](const std::string& identifier) { finished.push_back(identifier); };
        other.set("productStore", Value::record({{"finishTransaction", finish}}));
        purchases = make<StorePurchases>(other);
    }

    void report(std::string_view outcome, std::initializer_list<Value> transactions) const {
        other["transactionHandle"](Value::record({{"type", fmt::format("purchaseTransaction{}", outcome)},
                                                  {"transactions", Value::list(transactions)}}));
        advance(200);
    }
    // Receipt and error are both filled in, so that one builder serves each outcome; the success
    // path sends the receipt in Base64, "paid" becoming "cGFpZA==".
    static Value transaction(const char* identifier, const char* product = "gems") {
        return Value::record({{"identifier", identifier},
                              {"productIdentifier", product},
                              {"receipt", "paid"},
                              {"error", "declined"}});
    }

    const Ref<FakeServer> server = make<FakeServer>();
    const Value other = Value::record();
    Ref<StorePurchases> purchases;
    std::vector<std::string> tips, finished;
};

TEST_F(StorePurchasesTest, EveryTransactionPaidBeforeTheLoginIsSettledOnceAfterIt) {
    report("Success", {transaction("a")});
    // "a" is reported a second time and "x" names a product without a table row. Of the four
    // transactions this leaves two requests, for "a" and "b", and one tip.
    report("Success", {transaction("a"), transaction("x", "unknown"), transaction("b")});
    EXPECT_TRUE(server->requests.empty());

    purchases->checkPurchaseTransaction({});
    // The second call must add nothing: the first one has already taken the waiting transactions.
    purchases->checkPurchaseTransaction({});
    ASSERT_EQ(server->requests.size(), 2u);
    EXPECT_EQ(json::stringify(server->requests[1].json),
              R"({"type":"addOrder","identifier":"a","amount":6,"info":"{\"productId\":\"gems\"}",)"
              R"("receipt":"cGFpZA==","forceSendToServer":true})");
    EXPECT_FALSE(server->requests[1].replacesEarlier);
    EXPECT_THAT(tips, ElementsAre("购买出现异常，没有找到要购买的商品：unknown"));
}

TEST_F(StorePurchasesTest, OnlyAnAcceptedReceiptGoesOnToTheSdk) {
    std::vector<std::string> payments;
    const Function pay = [&](Args given) {
        payments.push_back(fmt::format("{} {} {} {} {}", given[0], given[1], given[4], given[5], given[7]));
    };
    Util::rootObject = Value::record({{"getSDK", Function([&] { return Value::record({{"pay", pay}}); })}});
    GameConnect::isLoginFin = true;
    report("Success", {transaction("a"), transaction("b")});

    // One of the two requests is turned down, which gives the single tip below and no payment. The
    // one then at index 0 is that of "a", as the payment's JSON shows.
    server->refuse();
    const auto& request = server->requests.at(0);
    request.receFun(Value::record({{"orderId", 41}}), request.cs, request.json);
    EXPECT_THAT(tips, ElementsAre("购买出现异常，验证商品收据异常"));
    EXPECT_THAT(payments, ElementsAre(R"(6 41 60钻 gems {"identifier":"a","amount":6,"pName":"60钻"})"));
    EXPECT_TRUE(finished.empty());
}

TEST_F(StorePurchasesTest, FailedAndCancelledOnesAreFinishedAndOnlyAFailureIsTold) {
    report("Cancel", {transaction("a")});
    // The null entry must be passed over without a tip or a finish. The tip is the `error` text of
    // "b"; "a" was cancelled, so its own `error` is not shown.
    report("Fail", {transaction("b"), nullptr});
    EXPECT_THAT(finished, ElementsAre("a", "b"));
    EXPECT_THAT(tips, ElementsAre("declined"));
}

}  // namespace
}  // namespace quorin::test
