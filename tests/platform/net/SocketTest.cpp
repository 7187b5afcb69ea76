/*
 * Exercises TCP, UDP and multicast sockets over the loopback and checks that it is listed among
 * the network interfaces. Sockets work through events on the game's loop: a call such as connect
 * returns at once, and its outcome shows up after time is advanced. The fixture's echo server
 * keeps its end of each connection, while its clients log event names and collect received bytes,
 * so the tests compare both order and content.
 */
#include <gmock/gmock.h>

#include "platform/net/NetworkInterface.h"
#include "platform/net/Tcp.h"
#include "platform/net/UdpSocket.h"
#include "platform/time/Clock.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using testing::ElementsAre;

class SocketTest : public test::GameTest {
protected:
    /// A server that sends back what it gets.
    Ref<TcpServer> echoServer() {
        const auto server = make<TcpServer>();
        server->listen(0, "127.0.0.1");
        server->addEventListener(TcpServer::CONNECT, [this](const Event&, Ref<TcpSocket> peer) {
            // Held so that a test can inspect or close the server's end. The reference has to be
            // dropped again before sockets are counted.
            peers.push_back(peer);
            peer->addEventListener(TcpSocket::DATA, [](const Event& event, const Bytes& bytes) {
                event.target.as<TcpSocket>()->send(bytes.view());
            });
        });
        return server;
    }

    // Connection events are logged by type name and data is gathered apart from them, since the
    // number of pieces in which it arrives is not fixed.
    Ref<TcpSocket> makeClient() {
        const auto client = make<TcpSocket>();
        for (const Key type : {TcpSocket::CONNECT, TcpSocket::CLOSE, TcpSocket::IO_ERROR}) {
            client->addEventListener(type,
                                     [this](const Event& event) { events.push_back(event.type.str()); });
        }
        client->addEventListener(TcpSocket::DATA,
                                 [this](const Event&, const Bytes& bytes) { received += bytes.view(); });
        return client;
    }

    std::vector<Ref<TcpSocket>> peers;
    std::vector<std::string> events;
    std::string received;
};

TEST_F(SocketTest, TcpCarriesMoreThanItsBuffersHoldInOrder) {
    const auto server = echoServer();
    auto client = makeClient();
    client->connect("127.0.0.1", server->localPort());
    EXPECT_THROW(client->send("too early"), Error);
    settle();
    ASSERT_TRUE(client->connected());

    std::string sent;
    // Sixteen letters of 500,000 bytes each make 8,000,000, and since each piece has its own
    // letter, a swapped or lost part shows.
    for (char letter = 'a'; letter <= 'p'; ++letter) {
        const std::string piece(500'000, letter);
        client->send(piece);
        sent += piece;
    }
    ASSERT_TRUE(advanceUntil([&] { return received.size() == sent.size(); }));
    // Compared inside EXPECT_TRUE, so that a failure does not print both strings of eight million
    // bytes.
    EXPECT_TRUE(received == sent);
    EXPECT_EQ(peers.at(0)->remoteAddress(), "127.0.0.1");

    const double start = Clock::stopwatch();
    advance(100);
    EXPECT_LT(Clock::stopwatch() - start, 5000) << "an idle connection must not hold time";

    // Drops the test's reference while the connection is open. The close event must still arrive
    // when the peer hangs up, and no socket may be left after that.
    client = nullptr;
    peers.at(0)->close();
    peers.clear();
    server->close();
    advance(100);
    EXPECT_THAT(events, ElementsAre("connect", "close"));
    EXPECT_EQ(Census::count("TcpSocket"), 0);
}

TEST_F(SocketTest, TcpReportsRefusalAndForgetsAnAbandonedAttempt) {
    const auto server = echoServer();
    const int port = server->localPort();
    EXPECT_THROW(make<TcpServer>()->listen(port, "127.0.0.1"), Error);

    const auto client = makeClient();
    // A port above 65535 throws at once, unlike a refused connection, which is reported later as
    // an event.
    EXPECT_THROW(client->connect("127.0.0.1", 70'000), Error);
    client->connect("127.0.0.1", 1);
    // Replaces the attempt to port 1 before its outcome is delivered, so no error is logged for
    // it.
    client->connect("127.0.0.1", port);
    advance(100);
    server->close();
    // Connecting again gives up the open connection without a close event. The server is gone by
    // now, so the one error comes from this attempt, and the old peer sees its connection end.
    client->connect("127.0.0.1", port);
    advance(100);
    EXPECT_THAT(events, ElementsAre("connect", "ioError"));
    EXPECT_FALSE(peers.at(0)->connected());
}

TEST_F(SocketTest, UdpTellsTheSenderAndOutlivesAFailingListener) {
    const auto receiver = make<UdpSocket>();
    const auto sender = make<UdpSocket>();
    receiver->bindTo(0, "127.0.0.1");
    const int port = receiver->localPort();
    receiver->addEventListener(UdpSocket::DATA, [&](const Event&, const Value& datagram) {
        EXPECT_EQ(datagram["srcAddress"].str(), "127.0.0.1");
        EXPECT_EQ(datagram["srcPort"].toInt(), sender->localPort());
        events.push_back(datagram["data"].as<Bytes>()->data);
        if (events.back() == "bad") fail("cannot decode");
        if (events.back() == "last") receiver->close();
    });
    EXPECT_THROW(make<UdpSocket>()->bindTo(port, "127.0.0.1"), Error);
    EXPECT_THROW(sender->send("x", "nowhere", port), Error);
    // A UDP datagram over IPv4 carries at most 65,507 bytes, so 70,000 cannot be sent.
    EXPECT_THROW(sender->send(std::string(70'000, 'x'), "127.0.0.1", port), Error);

    // The failure on "bad" does not stop delivery, and the empty datagram counts as one. The
    // listener closes the socket on "last", so "too late" is dropped although it was already sent.
    for (const char* text : {"bad", "", "last", "too late"}) sender->send(text, "127.0.0.1", port);
    advance(100);
    EXPECT_THAT(events, ElementsAre("bad", "", "last"));
    EXPECT_TRUE(takeError("cannot decode"));
}

TEST_F(SocketTest, GroupMembersShareTheirPort) {
    const std::string group = "239.254.254.9";
    const auto first = make<UdpSocket>();
    const auto second = make<UdpSocket>();
    // Joining and sending once shows whether multicast works here; a failure skips the test. The
    // probe goes to another port before listeners are added, so it is not counted.
    const bool hasRoute = guardQuietly([&] {
        first->joinGroup(group, 0);
        first->send("", group, 9);
    });
    if (!hasRoute) GTEST_SKIP() << "this machine has no route for multicast";

    second->joinGroup(group, first->localPort());
    for (const auto& member : {first, second}) {
        member->addEventListener(UdpSocket::DATA, [this] { received += "heard "; });
    }
    first->send("hello", group, first->localPort());
    advance(100);
    // The sender belongs to the group as well and hears its own datagram, hence two records.
    EXPECT_EQ(received, "heard heard ");
}

TEST(NetworkInterfaceTest, ListsTheLoopbackOnce) {
    int found = 0;
    for (const NetworkInterface& adapter : NetworkInterface::list()) {
        for (const auto& address : adapter.addresses) {
            // Adds 1 for each match, so an address listed twice would give 2.
            found += adapter.active && address.isIPv4 && address.address == "127.0.0.1";
        }
    }
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace quorin
