#include "server/HttpFront.h"

#include <fmt/format.h>
#include <malloc.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <utf8.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/storage/Settings.h"
#include "runtime/Guard.h"

namespace quorin::server {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kBinary = "application/octet-stream";
constexpr size_t kLargestRequest = 32 << 20;
/// What the bodies on all connections may hold together, since each may take the largest request.
constexpr size_t kBodiesAtMost = 256 << 20;
/// What a connection may hold of a request's line and headers, which are refused once they pass it. It
/// also bounds the piece of a body, or the line of a chunk's size, that is read at a time.
constexpr size_t kConnectionMemory = 64 << 10;
constexpr unsigned kMostHeaders = 100;
constexpr unsigned kMostConnections = 512;
/// What is held at a time of a form as it is read, or of a download as it is sent.
constexpr size_t kBlock = 16 << 10;
/// A block of this much or more is mapped on its own, and handed back to the system as soon as it is freed.
constexpr int kLargeBlock = 128 << 10;
constexpr size_t kLongestFileName = 255;
/// How often a batch's passwords are checked before it is answered in any case.
constexpr int kHashRounds = 3;

/// The one part of a form that the server reads: the uploaded file.
constexpr std::string_view kFilePart = "filedata";

/// A name that stands for one file of the folder, and that every system can show.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kLongestFileName) return false;
    const bool isPrintable = std::ranges::none_of(
        name, [](const unsigned char c) { return c < ' ' || c == 0x7F || c == '/' || c == '\\'; });
    return isPrintable && utf8::is_valid(name.begin(), name.end());
}

/// What a request is answered.
struct Reply {
    unsigned status = MHD_HTTP_OK;
    std::string content;
    const char* type = kText;
    /// Sends half of the content and then breaks the connection off, as a failing download does.
    bool isCut = false;
};

/// One request: its head has been read, its body comes piece by piece.
struct Exchange {
    Exchange(MHD_Connection* connection, std::string_view method, std::string_view path)
        : connection(connection), method(method), path(path) {}
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() {
        if (form) MHD_destroy_post_processor(form);
    }

    /// A header or a parameter of the address, as it came: a NUL in it stays.
    std::optional<std::string> value(MHD_ValueKind kind, const char* key) const {
        const char* found = nullptr;
        size_t size = 0;
        if (MHD_lookup_connection_value_n(connection, kind, key, std::strlen(key), &found, &size) !=
                MHD_YES ||
            !found) {
            return std::nullopt;
        }
        return std::string(found, size);
    }
    std::string param(const char* key) const { return value(MHD_GET_ARGUMENT_KIND, key).value_or(""); }

    MHD_Connection* connection;
    std::string method;
    std::string path;
    /// Every byte of the body counts, a form's framing too.
    size_t received = 0;
    /// What is counted against the bodies of all connections.
    size_t held = 0;
    std::string bytes;
    /// The file part of a form, whose other parts are read past.
    std::optional<std::string> file;
    MHD_PostProcessor* form = nullptr;
    bool isMalformed = false;
};

MHD_Result send(MHD_Connection* connection, Reply reply) {
    MHD_Response* response = nullptr;
    auto* content = new std::string(std::move(reply.content));
    const auto release = [](void* content) { delete static_cast<std::string*>(content); };
    if (reply.isCut) {
        const auto halfOf = [](void* cls, uint64_t at, char* into, size_t room) -> ssize_t {
            const auto& bytes = *static_cast<const std::string*>(cls);
            const size_t half = bytes.size() / 2;
            if (at >= half) return MHD_CONTENT_READER_END_WITH_ERROR;
            const size_t size = std::min<size_t>(room, half - at);
            std::memcpy(into, bytes.data() + at, size);
            return static_cast<ssize_t>(size);
        };
        response = MHD_create_response_from_callback(content->size(), kBlock, halfOf, content, release);
    } else {
        response = MHD_create_response_from_buffer_with_free_callback_cls(content->size(), content->data(),
                                                                          release, content);
    }
    if (!response) {
        delete content;
        return MHD_NO;
    }
    if (!content->empty()) MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.type);
    // Each connection carries one request: where a body was refused part way, what is left of it is never
    // read, so no further request could be told from it.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, reply.status, response);
    MHD_destroy_response(response);
    return queued;
}

constexpr std::string_view kTooLarge = "413 Content Too Large";
constexpr std::string_view kBusy = "503 Service Unavailable";

/// The library takes no reply while a body is still coming, and would read on to its end. So a body that
/// is refused part way is refused on the connection's socket itself, and the library is then told to close
/// it.
MHD_Result refuseTheRest(MHD_Connection* connection, std::string_view status) {
    const std::string refusal =
        fmt::format("HTTP/1.1 {}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", status);
    if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)) {
        // A few bytes fit into an empty send buffer; a client that cannot take them learns of the refusal
        // from the closed connection.
        if (::send(info->connect_fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0)
            ::shutdown(info->connect_fd, SHUT_WR);
    }
    return MHD_NO;
}

/// Cuts off the connections whose request has not come whole in time, or whose answer has not been taken.
class Deadlines {
public:
    explicit Deadlines(int seconds) : patience_(seconds), watcher_([this] { watch(); }) {}
    ~Deadlines() {
        {
            const std::lock_guard lock(mutex_);
            isEnding_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    Deadlines(const Deadlines&) = delete;
    Deadlines& operator=(const Deadlines&) = delete;

    /// The request begins, or its answer is ready to be taken: each must be done within the time.
    void wait(MHD_Connection* connection) {
        const std::lock_guard lock(mutex_);
        waiting_.insert_or_assign(connection, std::chrono::steady_clock::now() + patience_);
    }

    /// The request has come whole and is being answered, or the connection is gone.
    void done(MHD_Connection* connection) {
        const std::lock_guard lock(mutex_);
        waiting_.erase(connection);
    }

private:
    static constexpr auto kTick = std::chrono::milliseconds(250);

    void watch() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, kTick, [this] { return isEnding_; })) {
            const auto now = std::chrono::steady_clock::now();
            std::erase_if(waiting_, [&](const auto& waiting) {
                if (waiting.second > now) return false;
                // The library closes the socket only after it has said that the connection is gone, which
                // waits for this lock, so the socket is still the connection's own. Its thread finds it shut.
                if (const auto* info =
                        MHD_get_connection_info(waiting.first, MHD_CONNECTION_INFO_CONNECTION_FD)) {
                    // What is still queued of an answer is dropped, or a client that reads slowly would
                    // take it for long after.
                    const linger dropQueued{.l_onoff = 1, .l_linger = 0};
                    setsockopt(info->connect_fd, SOL_SOCKET, SO_LINGER, &dropQueued, sizeof dropQueued);
                    ::shutdown(info->connect_fd, SHUT_RDWR);
                }
                return true;
            });
        }
    }

    const std::chrono::seconds patience_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool isEnding_ = false;
    std::unordered_map<MHD_Connection*, std::chrono::steady_clock::time_point> waiting_;
    std::thread watcher_;
};

}  // namespace

struct HttpFront::Routes {
    using Answer = Reply (Routes::*)(const Exchange&);
    struct Route {
        std::string_view method;
        std::string_view path;
        /// The path is only the start of the request's.
        bool isPrefix = false;
        Answer answer;
    };

    static MHD_Result respond(void* cls, MHD_Connection* connection, const char* path, const char* method,
                              const char*, const char* data, size_t* size, void** state) {
        auto& routes = *static_cast<Routes*>(cls);
        if (!*state) {
            auto* exchange = new Exchange(connection, method, path);
            *state = exchange;
            return routes.begin(*exchange);
        }
        auto& exchange = *static_cast<Exchange*>(*state);
        if (*size == 0) return routes.answerWhole(exchange);
        const size_t taken = std::exchange(*size, 0);
        return routes.take(exchange, data, taken);
    }

    /// Refuses a request before the rest of it has come.
    MHD_Result respondWith(MHD_Connection* connection, Reply reply) {
        deadlines.wait(connection);
        return send(connection, std::move(reply));
    }

    /// However long the answer then takes, the request came in time. A client that takes the answer a few
    /// bytes at a time, and so is never idle, must still have taken it in time.
    MHD_Result answerWhole(Exchange& exchange) {
        deadlines.done(exchange.connection);
        Reply reply = answer(exchange);
        deadlines.wait(exchange.connection);
        return send(exchange.connection, std::move(reply));
    }

    static void connectionChanged(void* cls, MHD_Connection* connection, void**,
                                  MHD_ConnectionNotificationCode change) {
        auto& deadlines = static_cast<Routes*>(cls)->deadlines;
        if (change == MHD_CONNECTION_NOTIFY_STARTED) {
            deadlines.wait(connection);
        } else {
            deadlines.done(connection);
        }
    }

    static void completed(void* cls, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        const auto* exchange = static_cast<Exchange*>(*state);
        if (!exchange) return;
        static_cast<Routes*>(cls)->bodiesHeld -= exchange->held;
        delete exchange;
        *state = nullptr;
    }

    /// Takes the head. What has no body, or a body that is refused unread, is answered at once.
    MHD_Result begin(Exchange& exchange) {
        MHD_Connection* connection = exchange.connection;
        if (MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr) > int{kMostHeaders})
            return respondWith(connection, {.status = MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE});
        if (exchange.method == MHD_HTTP_METHOD_GET) return answerWhole(exchange);
        if (exchange.method != MHD_HTTP_METHOD_POST)
            return respondWith(connection, {.status = MHD_HTTP_METHOD_NOT_ALLOWED});

        const auto length = exchange.value(MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        if (length && !exchange.value(MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING) &&
            std::strtoull(length->c_str(), nullptr, 10) > kLargestRequest) {
            return respondWith(connection, {.status = MHD_HTTP_CONTENT_TOO_LARGE});
        }
        const auto type = exchange.value(MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
        if (type && type->starts_with(MHD_HTTP_POST_ENCODING_MULTIPART_FORMDATA)) {
            exchange.form = MHD_create_post_processor(connection, kBlock, &Routes::formPart, &exchange);
            if (!exchange.form) return respondWith(connection, {.status = MHD_HTTP_BAD_REQUEST});
        }
        return MHD_YES;
    }

    /// Takes a piece of the body, and stops as soon as the body grows past the largest request taken, or the
    /// bodies of all connections past what they may hold together: a chunked body announces no length, and
    /// could otherwise fill the memory or the disk.
    MHD_Result take(Exchange& exchange, const char* data, size_t size) {
        exchange.received += size;
        if (exchange.received > kLargestRequest) return refuseTheRest(exchange.connection, kTooLarge);
        if (bodiesHeld.fetch_add(size) + size > kBodiesAtMost) {
            bodiesHeld -= size;
            return refuseTheRest(exchange.connection, kBusy);
        }
        exchange.held += size;
        if (exchange.isMalformed) return MHD_YES;
        if (!exchange.form) {
            exchange.bytes.append(data, size);
        } else if (MHD_post_process(exchange.form, data, size) != MHD_YES) {
            exchange.isMalformed = true;
        }
        return MHD_YES;
    }

    static MHD_Result formPart(void* cls, MHD_ValueKind, const char* key, const char*, const char*,
                               const char*, const char* data, uint64_t at, size_t size) {
        auto& exchange = *static_cast<Exchange*>(cls);
        if (key != kFilePart) return MHD_YES;
        // A part that comes again replaces the one before it.
        if (at == 0) exchange.file.emplace();
        exchange.file->append(data, size);
        return MHD_YES;
    }

    /// Answers a request that has come whole.
    Reply answer(Exchange& exchange) {
        if (exchange.form) {
            const MHD_Result isWhole = MHD_destroy_post_processor(exchange.form);
            exchange.form = nullptr;
            if (isWhole != MHD_YES) exchange.isMalformed = true;
        }
        if (exchange.isMalformed) return {.status = MHD_HTTP_BAD_REQUEST};

        static constexpr Route kRoutes[] = {
            {MHD_HTTP_METHOD_POST, "/interface/", true, &Routes::batch},
            {MHD_HTTP_METHOD_GET, "/notice", false, &Routes::notice},
            {MHD_HTTP_METHOD_GET, "/time", false, &Routes::time},
            {MHD_HTTP_METHOD_GET, "/download/", true, &Routes::download},
            {MHD_HTTP_METHOD_POST, "/upload", false, &Routes::upload},
            {MHD_HTTP_METHOD_POST, "/pay/notify", false, &Routes::paymentNotice},
            {MHD_HTTP_METHOD_GET, "/control", false, &Routes::control},
        };
        const auto route = std::ranges::find_if(kRoutes, [&](const Route& route) {
            return route.method == exchange.method &&
                   (route.isPrefix ? exchange.path.starts_with(route.path) : exchange.path == route.path);
        });
        if (route == std::end(kRoutes) || (route->answer == &Routes::control && !hasControls))
            return {.status = MHD_HTTP_NOT_FOUND};
        return (this->*route->answer)(exchange);
    }

    /// Runs `step` while no other request is answered: the requests come on several threads. A step that
    /// throws is answered 400.
    template <class Step>
    void inTurn(Reply& reply, Step&& step) {
        const std::lock_guard turn(mutex);
        if (!guard("request failed: ", step)) reply = {.status = MHD_HTTP_BAD_REQUEST};
    }

    /// A login's password is hashed between two turns, since that takes long. Where another request opened
    /// an account of the batch meanwhile, its password is checked again, so that the turn in which the batch
    /// is answered hashes nothing: the account's hash changes only as it is opened.
    Reply batch(const Exchange& exchange) {
        const std::string host = exchange.value(MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST).value_or("");
        GameServer::Passwords checked;
        for (int round = 1;; ++round) {
            Reply reply;
            GameServer::Passwords needed;
            bool isAnswered = false;
            inTurn(reply, [&] {
                needed = game.passwordsOf(exchange.bytes);
                if (round < kHashRounds && !needed.isReadAs(checked)) return;
                reply.content = game.answer(exchange.bytes, host, checked);
                isAnswered = true;
            });
            if (isAnswered || reply.status != MHD_HTTP_OK) return reply;
            checked = std::move(needed);
            // What fails here is hashed again in the turn, and fails there as a request of the batch.
            guardQuietly([&] { checked.check(); });
        }
    }

    Reply notice(const Exchange&) {
        Reply reply;
        inTurn(reply, [&] { reply.content = game.updates().notice(); });
        return reply;
    }

    Reply time(const Exchange&) {
        Reply reply;
        inTurn(reply, [&] {
            std::vector<int> units;
            for (const char digit : toText(std::floor(game.date() / 1000)))
                units.push_back(digit + Settings::current().timeShift);
            reply.content = fmt::format("{}", fmt::join(units, ","));
        });
        return reply;
    }

    /// `/download/<version type>/<file>`.
    Reply download(const Exchange& exchange) {
        const std::string_view rest = std::string_view(exchange.path).substr(std::strlen("/download/"));
        const size_t slash = rest.find('/');
        if (slash == 0 || slash == std::string_view::npos || slash + 1 == rest.size())
            return {.status = MHD_HTTP_NOT_FOUND};

        Reply reply{.type = kBinary};
        inTurn(reply, [&] {
            auto bytes = game.updates().download(std::string(rest.substr(slash + 1)));
            if (!bytes) {
                reply = {.status = MHD_HTTP_NOT_FOUND};
                return;
            }
            reply.content = std::move(*bytes);
            if (downloadsToCut > 0) {
                --downloadsToCut;
                reply.isCut = true;
            }
        });
        return reply;
    }

    Reply upload(const Exchange& exchange) {
        Reply reply{.content = "1"};
        inTurn(reply, [&] {
            const auto folder = game.uploadFolder(exchange.param("sid"));
            const std::string name = exchange.param("fileName");
            if (!folder) {
                reply = {.status = MHD_HTTP_FORBIDDEN};
            } else if (!isPlainFileName(name)) {
                reply = {.status = MHD_HTTP_BAD_REQUEST};
            } else if (exchange.param("type") == "delete") {
                const File file = folder->child(name);
                if (!file.exists()) {
                    reply = {.status = MHD_HTTP_NOT_FOUND};
                    return;
                }
                file.remove();
            } else {
                // A form keeps only its file, which may be missing; a body of another type is the file.
                folder->child(name).write(exchange.file.value_or(exchange.bytes));
            }
        });
        return reply;
    }

    /// A notice that a test refuses stands for a payment that the player did not complete.
    Reply paymentNotice(const Exchange& exchange) {
        Reply reply;
        inTurn(reply, [&] {
            if (noticesToRefuse > 0) {
                --noticesToRefuse;
                reply.status = MHD_HTTP_FORBIDDEN;
            } else if (!game.markPaid(exchange.bytes)) {
                reply.status = MHD_HTTP_NOT_FOUND;
            }
        });
        return reply;
    }

    Reply control(const Exchange& exchange) {
        Reply reply;
        inTurn(reply, [&] {
            if (const auto date = exchange.value(MHD_GET_ARGUMENT_KIND, "date"))
                game.setDate(toNumber(*date));
            if (const auto cut = exchange.value(MHD_GET_ARGUMENT_KIND, "cut"))
                downloadsToCut = toInt(toNumber(*cut));
            if (const auto refuse = exchange.value(MHD_GET_ARGUMENT_KIND, "refusePay"))
                noticesToRefuse = toInt(toNumber(*refuse));
        });
        return reply;
    }

    GameServer& game;
    bool hasControls = false;
    Deadlines deadlines;
    MHD_Daemon* daemon = nullptr;
    int port = 0;
    std::mutex mutex;
    int downloadsToCut = 0;
    int noticesToRefuse = 0;
    std::atomic<size_t> bodiesHeld = 0;

    std::mutex stopping;
    std::condition_variable stopped;
};

HttpFront::HttpFront(GameServer& game, int port, bool hasControls, FrontPatience patience)
    : routes_(new Routes{game, hasControls, Deadlines(patience.requestSeconds)}) {
    Routes& routes = *routes_;
    // The allocator would raise that bound to the largest block freed so far, up to a body's limit, and then
    // keep the bodies' memory in each connection thread's own heap for good.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    // A thread for each connection, so that neither a slow client nor a long request holds up another.
    routes.daemon = MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL, 0, nullptr, nullptr,
        &Routes::respond, &routes, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        kConnectionMemory, MHD_OPTION_CONNECTION_LIMIT, kMostConnections, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(patience.idleSeconds), MHD_OPTION_NOTIFY_COMPLETED, &Routes::completed, &routes,
        MHD_OPTION_NOTIFY_CONNECTION, &Routes::connectionChanged, &routes, MHD_OPTION_END);
    if (!routes.daemon) fail("cannot listen on port {}", port);
    routes.port = MHD_get_daemon_info(routes.daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
}

HttpFront::~HttpFront() {
    stop();
}

int HttpFront::port() const {
    return routes_->port;
}

void HttpFront::run() {
    std::unique_lock lock(routes_->stopping);
    routes_->stopped.wait(lock, [this] { return !routes_->daemon; });
}

void HttpFront::stop() {
    const std::lock_guard lock(routes_->stopping);
    if (!routes_->daemon) return;
    MHD_stop_daemon(std::exchange(routes_->daemon, nullptr));
    routes_->stopped.notify_all();
}

}  // namespace quorin::server
