/*
 * Checks how a peer link keeps its table of announced users, routes incoming records to listeners
 * and remembers its multicast choice. The fixture turns each callback into a short string and
 * counts user-change events, so a test can compare whole sequences at once. Records go in through
 * receHandle, and results are read back from the user table, the heard list and the stored
 * setting.
 */
#include <gmock/gmock.h>

#include "platform/storage/LocalStore.h"
#include "support/GameTest.h"
#include "tooles/debug/ZUDPConnect.h"

namespace quorin {
namespace {

using testing::ElementsAre;

class PeerLinkTest : public test::GameTest {
protected:
    void SetUp() override {
        // Records are noted by their type field and other values by their text, so a showLog
        // record arriving as message becomes "message:showLog".
        link = make<ZUDPConnect>(Function([this](const std::string& kind, const Value& datum) {
            heard.push_back(kind + ":" + (datum.isRecord() ? datum["type"].str() : datum.str()));
        }));
        link->addEventListener(ZUDPConnect::EVENT_MODIFY_USER, [this](const Event&) { ++changes; });
    }

    void announce(std::string_view name, const Value& pid, const Value& appId = {}, bool local = false) {
        link->receHandle(
            Value::record({{"type", "userName"}, {"userName", name}, {"pid", pid}, {"appId", appId}}), local);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& [name, entry] : link->getUserObj().entries()) found.push_back(name.str());
        return found;
    }

    Ref<ZUDPConnect> link;
    std::vector<std::string> heard;
    int changes = 0;
};

// The pid decides identity: the second name under p1 removes "tool" and inherits app#tool, because
// that announcement brings no appId of its own. Each announcement raises one change event, hence 2
// and not 3 for the replacement.
TEST_F(PeerLinkTest, APeerRenamedUnderItsPidReplacesItselfAndKeepsItsCarrier) {
    announce("tool", "p1", "app#tool", true);
    announce("tool2", "p1");
    EXPECT_THAT(names(), ElementsAre("tool2"));
    EXPECT_EQ(link->getUserObj()["tool2"]["appId"], "app#tool");
    EXPECT_EQ(*link->nameToId("tool2"), "p1");
    EXPECT_FALSE(link->nameToId("tool"));
    EXPECT_EQ(changes, 2);
}

// A domain takes out a alone, while a name takes out exactly the named entry. Clearing heard first
// keeps the announcements out of the comparison.
TEST_F(PeerLinkTest, ADisconnectWithADomainRemovesOnlyTheFirstOfThatApplication) {
    announce("a", "p1", "app#x", true);
    announce("b", "p2");
    link->receHandle(Value::record({{"type", "userName"}, {"userName", "c"}, {"pid", "p3"}}), true);
    heard.clear();
    link->receHandle(Value::record({{"type", "disconnect"}, {"domain", "app#x"}}), true);
    EXPECT_THAT(names(), ElementsAre("b", "c"));
    EXPECT_THAT(heard, ElementsAre("neighborDisconnect:disconnect"));
    link->receHandle(Value::record({{"type", "disconnect"}, {"name", "c"}}), true);
    EXPECT_THAT(names(), ElementsAre("b"));
}

// Both sends return false, yet the unnamed one still reaches the own callback. A listener
// returning true stops a record before that callback, and one removal is enough after adding the
// same listener twice, so the second secret is heard.
TEST_F(PeerLinkTest, SendingWithoutANameFeedsTheOwnListenersAndAFilterCanConsume) {
    EXPECT_FALSE(link->sendToClientByName(Value::record({{"type", "showLog"}}), {}));
    EXPECT_FALSE(link->sendToClientByName(Value::record({{"type", "showLog"}}), "nobody"));
    const Function swallow([](const Value& record) { return record["type"] == "secret"; });
    link->addReceDataListener(swallow);
    link->addReceDataListener(swallow);
    link->receHandle(Value::record({{"type", "secret"}}), true);
    link->removeReceDataListaner(swallow);
    link->receHandle(Value::record({{"type", "secret"}}), true);
    EXPECT_THAT(heard, ElementsAre("message:showLog", "message:secret"));
}

// Without an argument the choice steps 0, 1, 2 and wraps to 0; with one it is set directly, so
// repeating 2 stays at 2.
TEST_F(PeerLinkTest, TheMulticastChoiceStepsAndPersists) {
    EXPECT_EQ(ZUDPConnect::groupAddress(ZUDPConnect::storedUdpNum()), "239.254.254.2:30304");
    EXPECT_EQ(link->reconnUdpNum(), 1);
    EXPECT_EQ(link->reconnUdpNum(), 2);
    EXPECT_EQ(ZUDPConnect::groupAddress(2), "[ff03::ffff]:44444");
    EXPECT_EQ(link->reconnUdpNum(), 0);
    EXPECT_EQ(link->reconnUdpNum(2), 2);
    EXPECT_EQ(link->reconnUdpNum(2), 2);
    EXPECT_EQ(LocalStore::open("udpNum")->get("num"), 2);
}

}  // namespace
}  // namespace quorin
