#include <gmock/gmock.h>

#include "game/debug/DebugClientConn.h"
#include "game/debug/DebugUDP.h"
#include "game/debug/ServerConn.h"
#include "logic/debug/UDPConn.h"
#include "platform/net/Tcp.h"
#include "platform/net/UdpSocket.h"
#include "platform/storage/Settings.h"
#include "runtime/codec/Amf3.h"
#include "support/GameTest.h"
#include "tooles/debug/DebugFrames.h"
#include "tooles/debug/PeerGroup.h"
#include "tooles/debug/ZLocalConnect.h"

namespace quorin {
namespace {

using testing::ElementsAre;

constexpr std::string_view kToken = "open sesame";

/// A port that nothing on loopback holds just now.
template <class Socket>
int freePort() {
    const auto probe = make<Socket>();
    if constexpr (std::is_same_v<Socket, TcpServer>) {
        probe->listen(0, "127.0.0.1");
    } else {
        probe->bindTo(0, "127.0.0.1");
    }
    const int port = probe->localPort();
    probe->dispose();
    return port;
}

std::vector<std::string> framesOf(std::initializer_list<std::string_view> pieces, size_t maxFrame = 100) {
    FrameReader reader(maxFrame);
    std::vector<std::string> frames;
    for (const std::string_view piece : pieces) {
        if (!reader.feed(piece, [&](std::string_view frame) { frames.emplace_back(frame); })) {
            frames.push_back("<broken>");
            break;
        }
    }
    return frames;
}

TEST(FrameReaderTest, CutsFramesWhereverThePiecesEnd) {
    EXPECT_THAT(framesOf({"1", "1\nhello", " world"}), ElementsAre("hello world"));
    EXPECT_THAT(framesOf({"2\nab3\ncde"}), ElementsAre("ab", "cde"));
    EXPECT_THAT(framesOf({"0\n", "1\nx"}), ElementsAre("", "x"));
}

TEST(FrameReaderTest, ABadOrEndlessLengthBreaksTheStream) {
    EXPECT_THAT(framesOf({"1\na", "-2\nab", "1\nb"}), ElementsAre("a", "<broken>"));
    EXPECT_THAT(framesOf({"\nab"}), ElementsAre("<broken>"));
    EXPECT_THAT(framesOf({"1e3\n"}), ElementsAre("<broken>"));
    EXPECT_THAT(framesOf({"101\n"}), ElementsAre("<broken>"));
    // Digits without end: the reader gives up long before memory does.
    EXPECT_THAT(framesOf({"99999999999999999999"}, SIZE_MAX), ElementsAre("<broken>"));
}

TEST(DebugLinkTest, APeerNamesOnlyPathsInsideTheFolder) {
    for (const char* inside : {"res/a.txt", "a..b/c", "./x", "res/.hidden"}) {
        EXPECT_TRUE(debuglink::isInsidePath(inside)) << inside;
    }
    for (const char* outside : {"", "/etc/passwd", "../x", "res/../../x", "res\\..\\x", "C:\\x", "res/.."}) {
        EXPECT_FALSE(debuglink::isInsidePath(outside)) << outside;
    }
}

TEST(DebugLinkTest, OnlyARecordSealedUnderTheSetTokenIsOpened) {
    Settings::current().debug.token = kToken;
    const std::string sealed = debuglink::seal(Value::record({{"type", "command"}}));
    EXPECT_EQ(sealed.find(kToken), std::string::npos);
    EXPECT_EQ((*debuglink::unseal(sealed))["type"], "command");
    EXPECT_EQ(*debuglink::unseal(debuglink::seal(make<Bytes>(amf3::encode(7)))), 7);

    // Bytes changed on the way, a record that shows the token itself, and one sealed under another token.
    std::string changed = sealed;
    changed[changed.size() / 2] ^= 1;
    bool opened = false;
    guardQuietly([&] { opened = debuglink::unseal(changed).has_value(); });
    EXPECT_FALSE(opened);
    EXPECT_FALSE(debuglink::unseal(amf3::encode(Value::record({{"type", "command"}, {"token", kToken}}))));
    Settings::current().debug.token = "open sesamE";
    EXPECT_FALSE(debuglink::unseal(sealed));

    // With no token set, nothing from the network is taken, not even what is sealed under no token.
    Settings::current().debug.token = "";
    EXPECT_FALSE(debuglink::unseal(debuglink::seal(Value::record({{"type", "command"}}))));
}

TEST(DebugLinkTest, AnEnvelopeThatHoldsItselfIsRefusedAndFreed) {
    // Any peer may send these. The date in each is an object, whose count tells whether the envelope is gone.
    Settings::current().debug.token = kToken;
    using namespace std::string_literals;
    const std::string date = "\x08\x01"s + std::string(8, '\0');
    const std::string selfHolding[] = {
        "\x0a\x0b\x01\x03t"s + date + "\x09self\x0a\x00\x01"s,                       // a record in itself
        "\x0a\x0b\x01\x03x\x0a\x0b\x01\x03t"s + date + "\x09self\x0a\x02\x01\x01"s,  // one deeper down
        "\x09\x05\x01"s + date + "\x09\x00"s,                                        // a list in itself
        "\x0a\x0b\x01\x05\x62\x61\x0c\x03z\x07mac\x0c\x03z\x03t"s + date +
            "\x09self\x0a\x00\x01"s,  // blocks too
    };
    Object::freeUnreferenced();
    const int before = Census::total();
    for (const std::string& envelope : selfHolding) EXPECT_FALSE(debuglink::unseal(envelope));
    Object::freeUnreferenced();
    EXPECT_EQ(Census::total(), before);
}

using GroupBeaconTest = test::GameTest;

TEST_F(GroupBeaconTest, OnlyAMemberThatSealsItsBeaconUnderTheTokenJoins) {
    Settings::current().debug.token = kToken;
    std::vector<std::string> heard;
    const auto group = make<PeerGroup>("quorinDebugGroup", "239.254.254.2:30304",
                                       Function([&](const std::string& kind, const Value& datum) {
                                           heard.push_back(kind + ":" + datum.str());
                                       }));
    const Value beacon = Value::record({{"group", "quorinDebugGroup"}, {"pid", "p1"}, {"port", 5}});
    group->datagramHandle(amf3::encode(beacon), "10.0.0.1");
    const Value showingToken = beacon.shallowCopy();
    showingToken.set("token", kToken);
    group->datagramHandle(amf3::encode(showingToken), "10.0.0.1");
    EXPECT_TRUE(heard.empty());

    group->datagramHandle(debuglink::seal(beacon), "10.0.0.1");
    group->datagramHandle(debuglink::seal(Value::record({{"group", "other"}, {"pid", "p2"}})), "10.0.0.1");
    EXPECT_THAT(heard, ElementsAre("neighborConnect:p1"));
}

/// The game's debug server on loopback, and the records that reach the console's link from it.
class ServerLinkTest : public test::GameTest {
protected:
    void SetUp() override {
        DebugLinks& settings = Settings::current().debug;
        settings.bindAddress = "127.0.0.1";
        settings.serverPort = freePort<TcpServer>();
        settings.token = kToken;
        settings.maxFrame = 1000;
        DebugUDP::getInstance()->udp->addReceDataListener(Function([this](const Value& record) {
            fed.push_back(record["type"].str());
            return false;
        }));
        address = ServerConn::getInstance()->start();
    }

    Ref<TcpSocket> connectClient(std::string* received) {
        const auto socket = make<TcpSocket>();
        socket->addEventListener(TcpSocket::DATA,
                                 [received](const Event&, const Bytes& bytes) { *received += bytes.view(); });
        socket->connect("127.0.0.1", ServerConn::getInstance()->point);
        settle();
        EXPECT_TRUE(advanceUntil([&] { return socket->connected(); }));
        return socket;
    }

    std::vector<std::string> fed;
    std::string address;
};

TEST_F(ServerLinkTest, AClientWithoutTheTokenIsCutOffAndHeardNot) {
    std::string toStranger;
    const auto stranger = connectClient(&toStranger);
    std::string toFriend;
    const auto friendly = connectClient(&toFriend);

    stranger->send(debuglink::frame(amf3::encode(Value::record({{"type", "command"}, {"command", "x"}}))));
    friendly->send(debuglink::networkFrame(Value::record({{"type", "command"}, {"command", "x"}})));
    ASSERT_TRUE(advanceUntil([&] { return !stranger->connected(); }));
    ASSERT_TRUE(advanceUntil([&] { return fed.size() == 3; }));

    // Both connections were announced; only the one with the token was heard, and told the address.
    EXPECT_THAT(fed, ElementsAre("clientConn", "clientConn", "command"));
    EXPECT_TRUE(toStranger.empty());
    EXPECT_NE(toFriend.find("point"), std::string::npos);
    EXPECT_TRUE(friendly->connected());
}

TEST_F(ServerLinkTest, AnEndlessFrameClosesOnlyItsOwnConnection) {
    std::string ignored;
    const auto endless = connectClient(&ignored);
    const auto steady = connectClient(&ignored);
    endless->send("1000000000000");
    ASSERT_TRUE(advanceUntil([&] { return !endless->connected(); }));

    steady->send(debuglink::networkFrame(Value::record({{"type", "later"}})));
    ASSERT_TRUE(advanceUntil([&] { return fed.size() == 3; }));
    EXPECT_EQ(fed.back(), "later");
    EXPECT_EQ(logged("接收数据有问题"), 1);
}

TEST_F(ServerLinkTest, TheClientLearnsTheServerAndFeedsOnlyWhatShowsTheToken) {
    const auto client = DebugClientConn::getInstance();
    client->start(address);
    ASSERT_TRUE(advanceUntil([&] { return client->connected(); }));
    client->send(Value::record({{"type", "hello"}}));
    ASSERT_TRUE(advanceUntil([&] { return client->serverIP.has_value(); }));
    EXPECT_EQ(*client->serverIP, "127.0.0.1");

    ServerConn::getInstance()->sendObjToAllClient(Value::record({{"type", "fromServer"}}));
    ASSERT_TRUE(advanceUntil([&] { return std::count(fed.begin(), fed.end(), "fromServer") == 1; }));
    EXPECT_EQ(std::count(fed.begin(), fed.end(), "ip"), 0);
}

TEST_F(ServerLinkTest, RestartKeepsTheServerForTheNextStartOnce) {
    const auto client = DebugClientConn::getInstance();
    client->restart();
    client->checkRestart();
    EXPECT_FALSE(client->connected());
    EXPECT_TRUE(client->path.empty());

    client->path = address;
    client->restart();
    client->path.clear();
    client->checkRestart();
    EXPECT_EQ(client->path, address);
    client->path.clear();
    client->checkRestart();
    EXPECT_TRUE(client->path.empty());
}

/// Datagrams as they arrive from the server that the client is linked to.
class DatagramTest : public test::GameTest {
protected:
    void SetUp() override {
        Settings::current().debug.token = kToken;
        Settings::current().debug.bindAddress = "127.0.0.1";
        Settings::current().debug.udpPort = freePort<UdpSocket>();
        DebugClientConn::getInstance()->serverIP = "127.0.0.1";
        DebugUDP::getInstance()->udp->addReceDataListener(Function([this](const Value& record) {
            fed.push_back(record["n"].toInt());
            return false;
        }));
    }

    static std::string datagram(int uid, int n) {
        const Value carried = Value::record({{"n", n}});
        return debuglink::seal(
            Value::record({{"ba", make<Bytes>(amf3::encode(carried))}, {"uid", uid}, {"ip", "127.0.0.1"}}));
    }

    std::vector<int> fed;
};

TEST_F(DatagramTest, RepeatsAreDroppedPerSender) {
    const auto link = UDPConn::getInstance();
    for (int copy = 0; copy < 3; ++copy) link->receive(datagram(0, 1), "127.0.0.1");
    // Another sender counts from 0 as well.
    DebugClientConn::getInstance()->serverIP = "127.0.0.2";
    link->receive(datagram(0, 2), "127.0.0.2");
    // Nobody that this device is linked to.
    link->receive(datagram(5, 3), "127.0.0.9");
    EXPECT_THAT(fed, ElementsAre(1, 2));
}

TEST_F(DatagramTest, OnlyTheLatestSequenceNumbersAreRemembered) {
    const auto link = UDPConn::getInstance();
    for (int uid = 0; uid <= 100; ++uid) link->receive(datagram(uid, uid), "127.0.0.1");
    link->receive(datagram(49, 1049), "127.0.0.1");
    link->receive(datagram(50, 1050), "127.0.0.1");
    EXPECT_EQ(fed.size(), 102u);
    EXPECT_EQ(fed.back(), 1049);
}

TEST_F(DatagramTest, ADatagramWithoutTheTokenIsDropped) {
    const Value bare =
        Value::record({{"ba", make<Bytes>(amf3::encode(Value::record({{"n", 7}})))}, {"uid", 1}});
    UDPConn::getInstance()->receive(amf3::encode(bare), "127.0.0.1");
    EXPECT_TRUE(fed.empty());
}

TEST_F(DatagramTest, SendingGoesThreeTimesAndLeavesTheBytesAlone) {
    const auto link = UDPConn::getInstance();
    const auto bytes = make<Bytes>(amf3::encode(Value::record({{"n", 4}})));
    link->send(bytes, "127.0.0.1");
    link->send(bytes, "127.0.0.1");
    EXPECT_EQ(link->udpID, 2);
    EXPECT_FALSE(bytes->view().empty());
    // Both records reach this very link, each once however often it came.
    ASSERT_TRUE(advanceUntil([&] { return fed.size() == 2; }));
    advance(100);
    EXPECT_THAT(fed, ElementsAre(4, 4));
}

/// The link to the designer tool on this machine.
class LocalLinkTest : public test::GameTest {
protected:
    void SetUp() override { Settings::current().debug.localFolder = test::tempDir() + "/links"; }

    Ref<ZLocalConnect> link(std::string_view appId, std::vector<Value>* received) {
        return make<ZLocalConnect>(std::vector<std::string>{"app#tool"},
                                   Function([received](const Value& record) { received->push_back(record); }),
                                   MaybeText(appId));
    }
};

TEST_F(LocalLinkTest, RecordsCrossAndASilentToolIsGoneOnce) {
    std::vector<Value> atGame;
    std::vector<Value> atTool;
    const auto game = link("game", &atGame);
    const auto tool = make<ZLocalConnect>(std::vector<std::string>{"app#game"},
                                          Function([&](const Value& record) { atTool.push_back(record); }),
                                          MaybeText("app#tool"));
    game->sendToClients(Value::record({{"type", "hello"}}), "tool");
    ASSERT_TRUE(advanceUntil([&] { return atTool.size() == 1; }));
    EXPECT_EQ(atTool[0]["type"], "hello");

    // The tool's heartbeats make it known; once they stop, it is reported gone a single time.
    advance(2500);
    EXPECT_TRUE(atGame.empty());
    tool->dispose();
    advance(10'000);
    ASSERT_EQ(atGame.size(), 1u);
    EXPECT_EQ(atGame[0]["type"], "disconnect");
    EXPECT_EQ(atGame[0]["domain"], "app#tool");
}

TEST_F(LocalLinkTest, ASecondLinkCannotTakeTheNameAndThePathNamesTheApplication) {
    std::vector<Value> ignored;
    const auto first = link("game", &ignored);
    const auto second = link("game", &ignored);
    EXPECT_TRUE(first->listening());
    EXPECT_FALSE(second->listening());
    EXPECT_EQ(ZLocalConnect::socketPath("tool"), ZLocalConnect::socketPath("app#tool"));
    EXPECT_TRUE(ZLocalConnect::socketPath("tool").ends_with("/app#tool:quorinGameGroup"));
}

}  // namespace
}  // namespace quorin
