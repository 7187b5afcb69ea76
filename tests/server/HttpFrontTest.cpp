#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <latch>
#include <numeric>
#include <thread>

#include "platform/storage/Settings.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
#include "server/Secrets.h"
#include "support/GameTest.h"
#include "support/runner/Folders.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define QUORIN_HEAP_OF_ASAN 1
#endif
#endif

namespace quorin::server {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr size_t kMegabyte = 1 << 20;
/// Far more than the server takes, so that a server that read on would be plain to see.
constexpr size_t kHostileBody = 256 * kMegabyte;
/// Short, so that the tests need not wait long for the server to close a connection.
constexpr int kIdleSeconds = 1;
constexpr int kRequestSeconds = 3;
/// How long a test waits for an answer that does not come.
constexpr int kPatienceSeconds = 10;

/// The memory that the process holds. The sanitizer's allocator holds on to what is freed for a while, so
/// under it the bytes in use are counted instead.
size_t memoryInUse();

/// Waits a little for the server to finish with the connections that it closed.
bool memoryFallsBelow(size_t bound) {
    for (const auto end = Clock::now() + std::chrono::seconds(3); memoryInUse() >= bound;) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

size_t memoryInUse() {
#ifdef QUORIN_HEAP_OF_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stoull(line.substr(line.find_first_of("0123456789"))) << 10;
    }
    fail("no resident size in the process's status");
#endif
}

std::string repeated(const std::string& piece) {
    std::string block;
    while (block.size() < kMegabyte) block += piece;
    return block;
}

/// What came back for a request, and how much of its body the server let the client send.
struct Answer {
    std::string reply;
    size_t bodySent = 0;
};

/// A client on a bare socket, for bodies that no ordinary client would send.
class Connection {
public:
    explicit Connection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval patience{.tv_sec = kPatienceSeconds, .tv_usec = 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(socket_);
            fail("cannot connect to port {}", port);
        }
    }
    ~Connection() { ::close(socket_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Asks for `path`, and gives the whole reply.
    std::string get(const std::string& path) {
        send(fmt::format("GET {} HTTP/1.1\r\nHost: h\r\n\r\n", path));
        return receive();
    }

    /// Sends `opening`, then `block` again and again until `size` bytes or the server no longer reads.
    Answer sendFlood(const std::string& opening, const std::string& block, size_t size) {
        Answer answer;
        bool isOpen = send(opening);
        while (isOpen && answer.bodySent < size) {
            isOpen = send(block);
            if (isOpen) answer.bodySent += block.size();
        }
        answer.reply = receive();
        return answer;
    }

    /// Sends a part of a request, and comes back.
    bool sendSome(const std::string& bytes) { return send(bytes); }

    /// The server closed the connection: all that came has been read, and it gave up on the request.
    bool isClosed() {
        char buffer[4096];
        ssize_t read = 0;
        while ((read = recv(socket_, buffer, sizeof buffer, 0)) > 0) {
        }
        return read == 0 || errno == ECONNRESET;
    }

    /// Sends `head`, then `body` in chunks, then as many chunks of `block` as make up `filler` bytes, and
    /// stops when the server no longer reads them.
    Answer sendChunked(const std::string& head, const std::string& body, size_t filler,
                       const std::string& block = std::string(kMegabyte, 'x')) {
        Answer answer;
        bool isOpen = send(head + "Transfer-Encoding: chunked\r\n\r\n") && sendChunk(body);
        while (isOpen && answer.bodySent < filler) {
            isOpen = sendChunk(block);
            if (isOpen) answer.bodySent += block.size();
        }
        if (isOpen) send("0\r\n\r\n");
        answer.reply = receive();
        return answer;
    }

    /// Sends `head` and `body` with its length, as an ordinary client would.
    Answer sendRaw(const std::string& head, const std::string& body) {
        Answer answer;
        if (send(fmt::format("{}Content-Length: {}\r\n\r\n{}", head, body.size(), body)))
            answer.bodySent = body.size();
        answer.reply = receive();
        return answer;
    }

    /// Sends `head` with a length of `size`, then as much of the body as the server reads.
    Answer sendWithLength(const std::string& head, size_t size) {
        Answer answer;
        const std::string block(kMegabyte, 'x');
        bool isOpen = send(fmt::format("{}Content-Length: {}\r\n\r\n", head, size));
        while (isOpen && answer.bodySent < size) {
            isOpen = send(block.substr(0, std::min(block.size(), size - answer.bodySent)));
            if (isOpen) answer.bodySent += std::min(block.size(), size - answer.bodySent);
        }
        answer.reply = receive();
        return answer;
    }

    /// Reads at most `most` bytes, and gives how many came: none once the connection is closed.
    size_t receiveSome(size_t most) {
        std::string buffer(most, '\0');
        const ssize_t read = recv(socket_, buffer.data(), most, 0);
        return read > 0 ? static_cast<size_t>(read) : 0;
    }

    std::string receive() {
        std::string reply;
        char buffer[4096];
        for (ssize_t read = 0; (read = recv(socket_, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, read);
        return reply;
    }

private:
    bool send(const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t written = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (written <= 0) return false;
            sent += written;
        }
        return true;
    }

    bool sendChunk(const std::string& bytes) {
        return bytes.empty() || send(fmt::format("{:x}\r\n{}\r\n", bytes.size(), bytes));
    }

    int socket_;
};

class HttpFrontTest : public test::GameTest {
protected:
    HttpFrontTest() {
        game.emplace(GameServer::Options{folder, "key", folder.child("tables"), folder.child("updates")});
        front.emplace(*game, 0, false, FrontPatience{kIdleSeconds, kRequestSeconds});
        sid = logIn("ann");
    }

    /// The session of the account, opened by its first login, through the front door. None for a wrong
    /// password.
    std::string logIn(const std::string& user, const std::string& password = "pw") {
        const std::string& word = Settings::current().defKey;
        const std::string request =
            fmt::format(R"([{{"type":"login","username":"{}","password":"{}"}}])", user, password);
        const Value envelope = Value::record(
            {{"rid", 1}, {"sid", ""}, {"data", scramble::shift(request, scramble::shiftOf(word))}});
        const std::string body = json::stringify(envelope);
        const std::string reply = Connection(front->port())
                                      .sendChunked("POST /interface/ashvale HTTP/1.1\r\nHost: h\r\n", body, 0)
                                      .reply;
        const size_t content = reply.find("\r\n\r\n");
        if (content == std::string::npos) return "";
        return json::parse(scramble::shift(reply.substr(content + 4), -scramble::shiftOf(word)))["data"][0]
            .opt("sid")
            .str();
    }

    /// Seconds until the time came back.
    double timeToAnswer() const {
        const auto start = Clock::now();
        const std::string reply = Connection(front->port()).get("/time");
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
        return Seconds(Clock::now() - start).count();
    }

    std::string uploadHead(const std::string& fileName) const {
        return fmt::format(
            "POST /upload?sid={}&fileName={} HTTP/1.1\r\nHost: h\r\n"
            "Content-Type: multipart/form-data; boundary=b0undary\r\n",
            sid, fileName);
    }

    static std::string formOpening() {
        return "--b0undary\r\nContent-Disposition: form-data; name=\"filedata\"; filename=\"f\"\r\n\r\n";
    }

    File uploads() const { return folder.child("uploads"); }

    File folder{test::tempDir()};
    std::optional<GameServer> game;
    std::optional<HttpFront> front;
    std::string sid;
};

TEST_F(HttpFrontTest, TakesAChunkedUploadAndOneWithALength) {
    const std::string form = "--b0undary\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhi\r\n" +
                             formOpening() + "abc\r\n--b0undary--\r\n";
    const Answer chunked = Connection(front->port()).sendChunked(uploadHead("chunked.bin"), form, 0);
    EXPECT_TRUE(chunked.reply.starts_with("HTTP/1.1 200")) << chunked.reply;
    const Answer measured = Connection(front->port()).sendRaw(uploadHead("measured.bin"), form);
    EXPECT_TRUE(measured.reply.starts_with("HTTP/1.1 200")) << measured.reply;

    ASSERT_EQ(uploads().list().size(), 1);
    EXPECT_EQ(uploads().list()[0].child("chunked.bin").read(), "abc");
    EXPECT_EQ(uploads().list()[0].child("measured.bin").read(), "abc");
}

// However a body comes, the server keeps no more of it than it would take with a length, answers 413 and
// reads no further.
TEST_F(HttpFrontTest, RefusesAChunkedBodyThatOutgrowsTheLimitAndStopsReadingIt) {
    const std::string filler(kMegabyte, 'x');
    // A part costs something however little it holds, so that a form of countless empty ones meets the limit
    // too.
    const std::string emptyParts =
        repeated("--b0undary\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\n\r\n");
    const struct {
        const char* what;
        std::string head;
        std::string opening;
        const std::string& block;
    } cases[] = {
        {"batch", "POST /interface/ashvale HTTP/1.1\r\nHost: h\r\n", "{\"rid\":1,\"data\":\"", filler},
        {"upload", uploadHead("large.bin"), formOpening(), filler},
        // The chunks decide where the body ends, not a length that claims little.
        {"small length", uploadHead("measured.bin") + "Content-Length: 10\r\n", formOpening(), filler},
        {"empty parts", uploadHead("parts.bin"), "", emptyParts},
        {"no path", "POST /elsewhere HTTP/1.1\r\nHost: h\r\n", "", filler},
    };
    const size_t memoryBefore = memoryInUse();
    for (const auto& hostile : cases) {
        const Answer answer =
            Connection(front->port()).sendChunked(hostile.head, hostile.opening, kHostileBody, hostile.block);
        EXPECT_TRUE(answer.reply.starts_with("HTTP/1.1 413")) << hostile.what << ": " << answer.reply;
        EXPECT_LT(answer.bodySent, kHostileBody / 4) << hostile.what;
    }
    EXPECT_TRUE(memoryFallsBelow(memoryBefore + 16 * kMegabyte)) << memoryInUse() - memoryBefore;
    EXPECT_TRUE(uploads().list().empty() || uploads().list()[0].list().empty());
}

// A body that announces more than the limit is refused before a byte of it is read.
TEST_F(HttpFrontTest, RefusesABodyWhoseLengthPassesTheLimitUnread) {
    for (const std::string& head :
         {std::string("POST /interface/ashvale HTTP/1.1\r\nHost: h\r\n"), uploadHead("large.bin")}) {
        const Answer answer = Connection(front->port()).sendWithLength(head, kHostileBody);
        EXPECT_TRUE(answer.reply.starts_with("HTTP/1.1 413")) << head << answer.reply;
        EXPECT_LT(answer.bodySent, kHostileBody / 4) << head;
    }
    EXPECT_TRUE(uploads().list().empty() || uploads().list()[0].list().empty());
}

// The head of a request is bounded as it comes in, its line, its headers and the line of a chunk's size
// alike, and the server stops reading it as soon as it passes the bound.
TEST_F(HttpFrontTest, RefusesAHeadThatOutgrowsItsLimitAsItComes) {
    const std::string letters(kMegabyte, 'a');
    const std::string shortHeaders = repeated("a: b\r\n");
    const std::string zeros(kMegabyte, '0');
    const struct {
        const char* what;
        std::string opening;
        const std::string& block;
        const char* status;
    } cases[] = {
        {"request line", "GET /", letters, "414"},
        {"one header", "GET /time HTTP/1.1\r\nHost: h\r\nX-Long: ", letters, "431"},
        {"short headers", "GET /time HTTP/1.1\r\nHost: h\r\n", shortHeaders, "431"},
        // The library takes such a line for a fault of its own.
        {"chunk size", "POST /elsewhere HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n", zeros,
         "500"},
    };
    const size_t memoryBefore = memoryInUse();
    for (const auto& hostile : cases) {
        const Answer answer =
            Connection(front->port()).sendFlood(hostile.opening, hostile.block, kHostileBody);
        EXPECT_TRUE(answer.reply.starts_with(fmt::format("HTTP/1.1 {}", hostile.status)))
            << hostile.what << ": " << answer.reply;
        EXPECT_LT(answer.bodySent, kHostileBody / 4) << hostile.what;
    }
    EXPECT_TRUE(memoryFallsBelow(memoryBefore + 16 * kMegabyte)) << memoryInUse() - memoryBefore;
}

TEST_F(HttpFrontTest, TakesAHundredHeadersButNoMore) {
    for (const int count : {100, 101}) {
        // Host is one of them.
        std::string head = "GET /time HTTP/1.1\r\nHost: h\r\n";
        for (int i = 1; i < count; ++i) head += fmt::format("X-{}: {}\r\n", i, i);
        Connection connection(front->port());
        connection.sendSome(head + "\r\n");
        EXPECT_TRUE(connection.receive().starts_with(count == 100 ? "HTTP/1.1 200" : "HTTP/1.1 431"))
            << count;
    }
}

// Each connection has a thread of its own, so that clients that send their requests a byte at a time hold
// up no other; and one that sends nothing for a while is closed.
TEST_F(HttpFrontTest, SlowAndIdleConnectionsHoldUpNoOtherRequest) {
    constexpr int kSlowClients = 100;
    constexpr auto kTick = std::chrono::milliseconds(100);
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(std::make_unique<Connection>(front->port()));
        slow.back()->sendSome("GET /time HTTP/1.1\r\nHost: h\r\nX-Slow: ");
    }
    std::atomic<bool> isTrickling = true;
    std::thread trickle([&] {
        while (isTrickling) {
            for (const auto& connection : slow) connection->sendSome("a");
            std::this_thread::sleep_for(kTick);
        }
    });
    double slowest = 0;
    for (int i = 0; i < 10; ++i) {
        slowest = std::max(slowest, timeToAnswer());
        std::this_thread::sleep_for(kTick);
    }
    isTrickling = false;
    trickle.join();
    EXPECT_LT(slowest, 1.0);

    // They were kept open as long as they sent something, and are closed once they stop.
    const auto stopped = Clock::now();
    for (const auto& connection : slow) ASSERT_TRUE(connection->isClosed());
    EXPECT_LT(Seconds(Clock::now() - stopped).count(), kIdleSeconds + 2.0);
}

// A client that sends a byte now and then is never idle, but its request must come whole in time, head and
// body.
TEST_F(HttpFrontTest, CutsOffARequestThatTakesTooLongToCome) {
    Connection slowHead(front->port());
    slowHead.sendSome("GET /time HTTP/1.1\r\nHost: h\r\nX-Slow: ");
    Connection slowBody(front->port());
    slowBody.sendSome(
        "POST /interface/ashvale HTTP/1.1\r\nHost: h\r\nContent-Length: 1000\r\n\r\n{\"rid\":1,\"data\":\"");
    const auto start = Clock::now();
    bool isOpen = true;
    while (isOpen && Clock::now() < start + std::chrono::seconds(kRequestSeconds + 3)) {
        isOpen = slowHead.sendSome("a") && slowBody.sendSome("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double open = Seconds(Clock::now() - start).count();
    EXPECT_TRUE(slowHead.isClosed());
    EXPECT_TRUE(slowBody.isClosed());
    EXPECT_GT(open, kRequestSeconds - 0.5);
    EXPECT_LT(open, kRequestSeconds + 2.0);
    EXPECT_LT(timeToAnswer(), 1.0);
}

// A client that takes a download slowly but steadily is never idle either, and would hold its connection for
// as long as the download lasts, but must have taken it in time.
TEST_F(HttpFrontTest, CutsOffADownloadThatIsTakenTooSlowly) {
    folder.child("updates/files/large.bin").write(std::string(16 * kMegabyte, 'x'));
    // Patient enough with idle clients that only the deadline closes it.
    front.emplace(*game, 0, false, FrontPatience{10, kRequestSeconds});
    Connection slowReader(front->port());
    slowReader.sendSome("GET /download/android/large.bin HTTP/1.1\r\nHost: h\r\n\r\n");
    const auto start = Clock::now();
    size_t taken = 0;
    bool isOpen = true;
    while (isOpen && Clock::now() < start + std::chrono::seconds(kRequestSeconds + 3)) {
        const size_t some = slowReader.receiveSome(32 << 10);
        isOpen = some > 0;
        taken += some;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_FALSE(isOpen);
    EXPECT_LT(taken, 16 * kMegabyte);
    EXPECT_LT(Seconds(Clock::now() - start).count(), kRequestSeconds + 2.0);

    // One that takes it at once has it whole.
    EXPECT_GT(Connection(front->port()).get("/download/android/large.bin").size(), 16 * kMegabyte);
}

// A password's hash takes long, so it is made outside the turn in which requests are answered: while one
// client logs in again and again, another is answered many times over.
TEST_F(HttpFrontTest, HashesPasswordsWhileItAnswersOtherRequests) {
    const struct {
        const char* user;
        const char* password;
        bool isLetIn;
    } logins[] = {{"bob", "pw", true}, {"bob", "pw", true}, {"bob", "no", false},
                  {"ann", "pw", true}, {"cat", "pw", true}, {"ann", "no", false}};
    std::atomic<bool> isDone = false;
    std::vector<std::string> sessions;
    std::thread client([&] {
        for (const auto& login : logins) sessions.push_back(logIn(login.user, login.password));
        isDone = true;
    });
    int answered = 0;
    for (; !isDone; ++answered) timeToAnswer();
    client.join();

    // A request that waited for each hash would be answered a few times for each login.
    EXPECT_GE(answered, 10 * std::ssize(logins));
    for (size_t i = 0; i < std::size(logins); ++i) EXPECT_EQ(!sessions[i].empty(), logins[i].isLetIn) << i;
}

// Two clients find one account new, and the first to be answered opens it: the other's password is then
// checked against that account's hash outside the turn too. The test holds the places for a hash, so that a
// turn that hashed would wait with them.
TEST_F(HttpFrontTest, ChecksALoginThatRacedForANewAccountOutsideTheTurn) {
    std::vector<std::unique_ptr<HashingPlace>> places;
    for (int i = 0; i < HashingPlace::kPlaces; ++i) places.push_back(std::make_unique<HashingPlace>());
    std::string sessions[2];
    std::thread first([&] { sessions[0] = logIn("dan"); });
    std::thread second([&] { sessions[1] = logIn("dan"); });
    // Both have read the account, and wait for a place to hash their password in.
    while (HashingPlace::waiting() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // One place: one client hashes and opens the account, then the other hashes for a new account too. The
    // next place, once that is done, is the test's again, and that client comes back for one after it.
    places.erase(places.begin());
    places.push_back(std::make_unique<HashingPlace>());
    EXPECT_LT(timeToAnswer(), 1.0);

    places.clear();
    first.join();
    second.join();
    EXPECT_FALSE(sessions[0].empty());
    EXPECT_FALSE(sessions[1].empty());
}

// Memory that a refused body took goes back to the system, on whichever connection's thread it was taken.
TEST_F(HttpFrontTest, GivesBackTheMemoryOfRefusedBodies) {
    constexpr int kClients = 8;
    const std::string head = "POST /interface/ashvale HTTP/1.1\r\nHost: h\r\n";
    const size_t memoryBefore = memoryInUse();
    for (int round = 0; round < 2; ++round) {
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&] {
                const Answer answer = Connection(front->port()).sendChunked(head, "", 40 * kMegabyte);
                EXPECT_TRUE(answer.reply.starts_with("HTTP/1.1 413")) << answer.reply;
            });
        }
        for (std::thread& client : clients) client.join();
    }
    EXPECT_TRUE(memoryFallsBelow(memoryBefore + 24 * kMegabyte)) << memoryInUse() - memoryBefore;
}

// Each connection may send the largest body, but their bodies may hold only so much together: past that, the
// body that comes is refused part way, and the others are answered.
TEST_F(HttpFrontTest, RefusesBodiesPastWhatAllConnectionsMayHoldTogether) {
    constexpr size_t kTogether = 256 * kMegabyte;
    constexpr size_t kBody = 25 * kMegabyte;
    constexpr int kClients = 16;
    const std::string chunk = fmt::format("{:x}\r\n{}\r\n", kMegabyte, std::string(kMegabyte, 'x'));
    const size_t memoryBefore = memoryInUse();
    std::latch allSent(kClients);
    size_t memoryHeld = 0;
    std::vector<std::string> replies(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            Connection connection(front->port());
            bool isOpen = connection.sendSome(
                "POST /elsewhere HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n");
            for (size_t sent = 0; isOpen && sent < kBody; sent += kMegabyte)
                isOpen = connection.sendSome(chunk);
            allSent.arrive_and_wait();
            if (i == 0) memoryHeld = memoryInUse();
            if (isOpen) connection.sendSome("0\r\n\r\n");
            replies[i] = connection.receive();
        });
    }
    for (std::thread& client : clients) client.join();

    EXPECT_LT(memoryHeld, memoryBefore + kTogether + 64 * kMegabyte) << memoryHeld - memoryBefore;
    const auto refused = std::ranges::count_if(replies, [](const std::string& reply) {
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 404") || reply.starts_with("HTTP/1.1 503")) << reply;
        return reply.starts_with("HTTP/1.1 503");
    });
    EXPECT_GE(refused, kClients - static_cast<int>(kTogether / kBody));
}

TEST_F(HttpFrontTest, RefusesUploadNamesThatAreNoPlainFileNames) {
    const std::string form = formOpening() + "abc\r\n--b0undary--\r\n";
    for (const char* name : {"", ".", "..", "a%2Fb", "a%5Cb", "a%0D%0Ab", "a%00b", "%FF.bin", "%ED%A0%80"}) {
        const Answer answer = Connection(front->port()).sendRaw(uploadHead(name), form);
        EXPECT_TRUE(answer.reply.starts_with("HTTP/1.1 400")) << name << ": " << answer.reply;
    }
    EXPECT_TRUE(uploads().list().empty() || uploads().list()[0].list().empty());

    const Answer plain = Connection(front->port()).sendRaw(uploadHead("名前 1.bin"), form);
    EXPECT_TRUE(plain.reply.ends_with("\r\n\r\n1")) << plain.reply;
    ASSERT_EQ(uploads().list().size(), 1);
    EXPECT_EQ(uploads().list()[0].child("名前 1.bin").read(), "abc");
}

// Deleting answers 1 only where there was a file.
TEST_F(HttpFrontTest, DeletesAnUploadAndSaysWhenThereWasNone) {
    const std::string form = formOpening() + "abc\r\n--b0undary--\r\n";
    Connection(front->port()).sendRaw(uploadHead("kept.bin"), form);
    const std::string deletion =
        fmt::format("POST /upload?sid={}&fileName=kept.bin&type=delete HTTP/1.1\r\nHost: h\r\n", sid);
    const Answer first = Connection(front->port()).sendRaw(deletion, "");
    EXPECT_TRUE(first.reply.starts_with("HTTP/1.1 200") && first.reply.ends_with("1")) << first.reply;
    EXPECT_FALSE(uploads().list()[0].child("kept.bin").exists());
    const Answer again = Connection(front->port()).sendRaw(deletion, "");
    EXPECT_TRUE(again.reply.starts_with("HTTP/1.1 404")) << again.reply;
}

TEST_F(HttpFrontTest, StopsServingAndEndsItsRun) {
    std::thread serving([this] { front->run(); });
    Connection halfway(front->port());
    halfway.sendSome("GET /time HTTP/1.1\r\n");

    front->stop();
    serving.join();
    EXPECT_TRUE(halfway.isClosed());
    EXPECT_THROW(Connection{front->port()}, Error);
    front->stop();
}

}  // namespace
}  // namespace quorin::server
