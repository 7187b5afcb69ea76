/*
 * Runs HTTP calls against local servers and checks the answers, the errors and how calls treat
 * game time. Ordinary requests go to an httplib server on its own thread, reached under invented
 * host names through the connection mapping in the settings. Malformed, cut-off or absent answers
 * come from a raw TCP server on the game's own event loop. Most tests go through one helper that
 * starts a call, advances time and returns the single answer.
 */
#include "platform/net/Http.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <thread>

#include "platform/net/Tcp.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

constexpr size_t kLargeSize = 3'000'000;

class HttpTest : public test::GameTest {
protected:
    // The thread member is destroyed before the server member and joins on the way, so listening
    // has to be stopped here or the join would wait forever.
    ~HttpTest() override {
        if (server_) server_->stop();
    }

    /// Runs `server` as the hosts game.example and other.example.
    void serve(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>()) {
        // Echoes method, host, path, content type and body in one line. A GET without the last two
        // therefore ends in two spaces.
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.body = fmt::format("{} {}{} {} {}", request.method, request.get_header_value("Host"),
                                        request.path, request.get_header_value("Content-Type"), request.body);
        };
        server->Get("/echo.*", echo).Post("/echo", echo);
        server->Get("/large", [](auto&, auto& response) { response.body.assign(kLargeSize, 'x'); });
        server->Get("/moved", [](auto& request, auto& response) {
            response.set_redirect(request.get_param_value("to"));
        });
        // One request per connection, so no server worker sits waiting on an idle connection.
        server->set_keep_alive_max_count(1);

        // Binding comes before the thread starts, because the mappings need the port that the
        // system picks.
        const int port = server->bind_to_any_port("127.0.0.1");
        for (const char* host : {"game.example", "other.example"}) {
            Settings::current().connectTo.push_back({host, "127.0.0.1", port});
        }
        server_ = std::move(server);
        thread_ = std::jthread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::yield();
    }

    /// A server that answers with `reply` and hangs up, or says nothing at all when that is empty.
    static std::string rawServer(const std::string& reply) {
        const auto server = make<TcpServer>();
        server->listen(0, "127.0.0.1");
        // The reply is captured by value, since both listeners run after this function has
        // returned.
        server->addEventListener(TcpServer::CONNECT, [reply](const Event&, Ref<TcpSocket> client) {
            if (reply.empty()) return;
            client->addEventListener(TcpSocket::DATA, [reply](const Event& event) {
                event.target.as<TcpSocket>()->send(reply);
                event.target.as<TcpSocket>()->close();
            });
        });
        return fmt::format("http://127.0.0.1:{}/", server->localPort());
    }

    /// Also checks that the one answer comes later, and in no game time.
    static HttpResponse fetch(HttpRequest request, HttpCall::Progress progress = {}) {
        std::vector<HttpResponse> responses;
        const double start = Clock::now();
        const auto done = [&](HttpResponse& response) {
            EXPECT_EQ(Clock::now(), start);
            responses.push_back(response);
        };
        HttpCall::start(std::move(request), done, std::move(progress));
        EXPECT_TRUE(responses.empty());
        // A running call holds game time still, so 100 is enough however long the transfer really
        // takes, and the callback sees the time of the start.
        advance(100);
        EXPECT_EQ(responses.size(), 1u);
        return responses.at(0);
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::jthread thread_;
};

TEST_F(HttpTest, GetsAndPostsThroughTheHostMapping) {
    // Nothing is expected to answer at this proxy, so the requests succeed only if the variable is
    // ignored.
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    // Added before the mapping that serve() appends for the same host, so the later entry has to
    // win.
    Settings::current().connectTo.push_back({"game.example", "127.0.0.1", 1});
    serve();

    EXPECT_EQ(fetch({"http://game.example/echo/表 1"}).body, "GET game.example/echo/表 1  ");
    EXPECT_EQ(fetch({"http://game.example/moved?to=/echo"}).body, "GET game.example/echo  ");
    // An empty body still makes a POST, with a default content type; leaving the body out makes a
    // GET. The next request checks that a zero byte in the body survives.
    EXPECT_EQ(fetch({"http://game.example/echo", ""}).body,
              "POST game.example/echo text/plain; charset=utf-8 ");
    EXPECT_EQ(fetch({"http://game.example/echo", "a\0b"s, {{"Content-Type", "x/y"}}}).body,
              "POST game.example/echo x/y a\0b"s);
}

TEST_F(HttpTest, ReportsProgressAndCanBeCancelledFromIt) {
    serve();
    std::pair<uint64_t, uint64_t> last;
    const auto response = fetch({"http://game.example/large"}, [&](uint64_t loaded, uint64_t total) {
        EXPECT_GT(loaded, last.first);
        last = {loaded, total};
    });
    EXPECT_EQ(response.body.size(), kLargeSize);
    EXPECT_EQ(last, std::pair(kLargeSize, kLargeSize));

    Ref<HttpCall> call;
    call = HttpCall::start(
        {"http://game.example/large"}, [](HttpResponse&) { ADD_FAILURE(); },
        [&](uint64_t, uint64_t) { call->cancel(); });
    advance(100);
    EXPECT_FALSE(call->isRunning());
}

TEST_F(HttpTest, WhateverIsNotAWholeSuccessIsAnError) {
    serve();
    // The rows cover a missing page, a refused connection, a malformed address, a scheme other
    // than HTTP, a redirect to such a scheme, a line break in a header, and two bodies that end
    // early. The partial "half" must not be handed over, and no error may repeat the query.
    const HttpRequest requests[] = {
        {"http://game.example/missing?sid=secret"},
        {"http://127.0.0.1:1/?sid=secret"},
        {"no address"},
        {"file:///etc/passwd"},
        {"http://game.example/moved?to=file:///etc/passwd"},
        {"http://game.example/echo", {}, {{"A", "b\r\nC: d"}}},
        {rawServer("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nhalf")},
        {rawServer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nhalf\r\n")},
    };
    for (const HttpRequest& request : requests) {
        const HttpResponse response = fetch(request);
        EXPECT_FALSE(response.ok()) << request.url;
        EXPECT_EQ(response.body, "") << request.url;
        EXPECT_THAT(response.error, testing::Not(HasSubstr("secret")));
    }
    EXPECT_EQ(fetch(requests[0]).status, 404);
    // The same raw server succeeds once the length matches, which shows that the cut-off bodies
    // caused the failures above.
    EXPECT_EQ(fetch({rawServer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nwhole")}).body, "whole");
}

TEST_F(HttpTest, CancellingLetsGoOfTimeAndOfTheCallback) {
    const auto held = std::make_shared<int>();
    const auto call = HttpCall::start({rawServer("")}, [held](HttpResponse&) { ADD_FAILURE(); });
    // Lets the call get under way, so that it is cancelled while waiting for an answer that never
    // comes.
    for (int i = 0; i < 10; ++i) EventLoop::turn();
    call->cancel();
    call->cancel();

    const double start = Clock::stopwatch();
    advance(100);
    EXPECT_LT(Clock::stopwatch() - start, 5000);
    // The call object is still held here, so a count of 1 shows that cancelling itself released
    // the callback and what it captured.
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(HttpTest, TlsNeedsATrustedCertificateForTheHost) {
    const std::string certificate = test::tempDir() + "/certificate.pem";
    const std::string key = test::tempDir() + "/key.pem";
    const std::string command = fmt::format(
        "openssl req -x509 -newkey ed25519 -nodes -subj /CN=game.example -keyout '{}' -out '{}' 2>/dev/null",
        key, certificate);
    ASSERT_EQ(std::system(command.c_str()), 0);
    serve(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));

    EXPECT_THAT(fetch({"https://game.example/echo"}).error, HasSubstr("certificate"));
    // The self-signed certificate serves as its own authority, so the first host is now accepted.
    // The other host reaches the same server but is not named in the certificate, and still fails.
    Settings::current().caFile = certificate;
    EXPECT_EQ(fetch({"https://game.example/echo"}).body, "GET game.example/echo  ");
    EXPECT_THAT(fetch({"https://other.example/echo"}).error, HasSubstr("certificate"));
    // The target would answer with a 200, so the failure comes from the redirect leaving HTTPS for
    // plain HTTP.
    EXPECT_FALSE(fetch({"https://game.example/moved?to=" + rawServer("HTTP/1.0 200 OK\r\n\r\n")}).ok());
}

}  // namespace
}  // namespace quorin
