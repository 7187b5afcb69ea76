#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/storage/Settings.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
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

constexpr size_t kMegabyte = 1 << 20;
/// Far more than the server takes, so that a server that read on would be plain to see.
constexpr size_t kHostileBody = 256 * kMegabyte;

size_t heapInUse() {
#ifdef QUORIN_HEAP_OF_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // Large blocks are mapped on their own, and counted apart from the heap's.
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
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
        sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            fail("cannot connect to port {}", port);
    }
    ~Connection() { ::close(socket_); }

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

    std::string receive() {
        std::string reply;
        char buffer[4096];
        for (ssize_t read = 0; (read = recv(socket_, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, read);
        return reply;
    }

    int socket_;
};

class HttpFrontTest : public test::GameTest {
protected:
    HttpFrontTest() {
        game.emplace(GameServer::Options{folder, "key", folder.child("tables"), folder.child("updates")});
        front.emplace(*game, 0, false);
        std::thread([this] { front->run(); }).detach();
        sid = logIn("ann");
    }

    /// The session of a new account, through the front door.
    std::string logIn(const std::string& user) {
        const std::string& word = Settings::current().defKey;
        const std::string request =
            fmt::format(R"([{{"type":"login","username":"{}","password":"pw"}}])", user);
        const Value envelope = Value::record(
            {{"rid", 1}, {"sid", ""}, {"data", scramble::shift(request, scramble::shiftOf(word))}});
        const std::string body = json::stringify(envelope);
        const std::string reply = Connection(front->port())
                                      .sendChunked("POST /interface/ashvale HTTP/1.1\r\nHost: h\r\n", body, 0)
                                      .reply;
        const std::string content = reply.substr(reply.find("\r\n\r\n") + 4);
        return json::parse(scramble::shift(content, -scramble::shiftOf(word)))["data"][0]["sid"].str();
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
    const size_t heapBefore = heapInUse();
    for (const auto& hostile : cases) {
        const Answer answer =
            Connection(front->port()).sendChunked(hostile.head, hostile.opening, kHostileBody, hostile.block);
        EXPECT_TRUE(answer.reply.starts_with("HTTP/1.1 413")) << hostile.what << ": " << answer.reply;
        EXPECT_LT(answer.bodySent, kHostileBody / 4) << hostile.what;
    }
    EXPECT_LT(heapInUse(), heapBefore + kMegabyte);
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

}  // namespace
}  // namespace quorin::server
