/*
 * Checks which calls on the launcher each saved event turns into. A recorder stands in as
 * `Util::rootObject` and appends the calls made on it, and on the parts got from it, to one
 * string. The tests compare that string and empty it after each step.
 */
#include "tooles/util/Analytics.h"

#include <utility>

#include "runtime/codec/Json.h"
#include "support/GameTest.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Notes every call that is made on it, whatever its name.
class Recorder : public Object {
public:
    Recorder(std::string name, std::string* calls) : name_(std::move(name)), calls_(calls) {}

    bool hasMember(Key) const override { return true; }
    // A name that starts with "get" notes nothing and gives a recorder named after the rest, so
    // `getAnalyticsItem` leads to "AnalyticsItem". Other calls are noted with their arguments as
    // JSON and give the recorder back, so calls can be chained.
    Value getMember(Key member) override {
        return Function([this, member = member.str()](Args arguments) -> Value {
            if (member.starts_with("get")) return make<Recorder>(member.substr(3), calls_);
            *calls_ += fmt::format("{}.{}{}", name_, member,
                                   json::stringify(std::vector(arguments.begin(), arguments.end())));
            return this;
        });
    }

private:
    std::string name_;
    std::string* calls_;
};

class AnalyticsTest : public test::GameTest {
protected:
    AnalyticsTest() { Util::rootObject = make<Recorder>("root", &calls); }

    // Empties the record as it reads it, so that each result covers one event alone.
    std::string reportOf(Key name, std::string_view obj) {
        Util::saveSDK(name, json::parse(obj));
        return std::exchange(calls, "");
    }

    std::string calls;
};

TEST_F(AnalyticsTest, EventsReachTheirParts) {
    Util::CHANNEL = "qv";
    // The account type reports nothing by itself. It goes out below together with the role's id,
    // as 0 for "GUEST".
    EXPECT_EQ(reportOf("setAccountType", R"("GUEST")"), "");
    Util::usertype = "GUEST";
    Util::setRoleId("12");
    EXPECT_EQ(std::exchange(calls, ""),
              R"(AnalyticsAccount.setAccount["12"]AnalyticsAccount.setAccountType[0])");

    // The sign of `num` decides for a reward: -5 is a purchase at the price 5, and 5 is income.
    // `buyItem` reports the price of one piece, 10 / 4 = 2.5.
    const char* const cases[][3] = {
        {"userLevel", R"({"lv":4})", "AnalyticsAccount.setAccountLevel[4]"},
        {"onMissionBegin", R"("m1")", R"(AnalyticsMission.onMissionBegin["m1"])"},
        {"onReward", R"({"num":-5,"tip":"t"})", R"(AnalyticsItem.onPurchase["t",1,5])"},
        {"onReward", R"({"num":5,"tip":"t"})", R"(AnalyticsVirtualCurrency.onReward[5,"t"])"},
        {"buyItem", R"({"itemId":9,"num":4,"money":10})", R"(AnalyticsItem.onPurchase["购买道具:9",4,2.5])"},
        {"onChargeRequest", R"({"orderId":"o","productId":"p","amount":6,"num":60})",
         R"(AnalyticsVirtualCurrency.onChargeRequest["o","p",6,"CNY",60,"qv"])"},
        {"die", "1", R"(root.setAnalyticsCustomEvent["dead",1])"},
        {"扫荡", "1", R"(root.setAnalyticsCustomEvent["扫荡",1])"},
        {"inStage", "1", ""},
    };
    for (const auto& [name, obj, expected] : cases) EXPECT_EQ(reportOf(name, obj), expected);
}

TEST_F(AnalyticsTest, SomeChannelsHearEverythingButNotFromADemo) {
    Util::CHANNEL = "lumbo";
    EXPECT_EQ(reportOf("inStage", "1"), R"(SDK.custumEvent["inStage",1])");
    // The event still reaches the channel when its own handling fails on the null.
    EXPECT_EQ(reportOf("onUse", "null"), R"(SDK.custumEvent["onUse",null])");
    EXPECT_TRUE(takeError("saveSDKErr:"));

    Util::isDemo = true;
    EXPECT_EQ(reportOf("die", "1"), "");
}

TEST_F(AnalyticsTest, AMissingOrBrokenLauncherStopsNobody) {
    Util::CHANNEL = "IOS";
    Util::rootObject = {};
    // With no launcher both kinds of event have to return without throwing, the custom one and the
    // one for a part.
    Util::saveSDK("die", 1);
    Util::saveSDK("onMissionBegin", 1);

    // An exception from the launcher becomes a null result and an error that names the member.
    Util::rootObject = Value::record({{"getPart", Function([] { fail("broken"); })}});
    EXPECT_TRUE(Util::sdkSave("getPart", "go").isNull());
    EXPECT_TRUE(takeError("sdkSaveErr:getPart broken"));
}

}  // namespace
}  // namespace quorin
