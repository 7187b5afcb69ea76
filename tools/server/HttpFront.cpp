#include "server/HttpFront.h"

#include <fmt/format.h>
#include <httplib.h>

#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/storage/Settings.h"
#include "runtime/Guard.h"

namespace quorin::server {
namespace {

using httplib::ContentReader;
using httplib::Request;
using httplib::Response;

constexpr const char* kAddress = "127.0.0.1";
constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kBinary = "application/octet-stream";
constexpr size_t kLargestRequest = 32 << 20;
constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;
constexpr int kMethodNotAllowed = 405;
constexpr int kTooLarge = 413;

/// The one part of a form that the server reads: the uploaded file.
constexpr const char* kFilePart = "filedata";
/// The least that the framing of a form's part takes, with a boundary and a name of no characters: what a
/// part costs however little it holds, so that a form of countless empty parts also meets the limit.
constexpr size_t kPartFraming =
    std::string_view("\r\n--\r\nContent-Disposition: form-data; name=\"\"\r\n\r\n").size();

/// A request's body as it came: its bytes, or the file part of a form.
struct Body {
    std::string bytes;
    std::optional<std::string> file;
};

/// Reads the body, however it is sent, and stops as soon as it grows past the largest request taken: a
/// chunked body announces no length, and could otherwise fill the memory or the disk. Answers the status that
/// refuses it, or 0.
int readBody(const Request& request, const ContentReader& reader, Body& body) {
    if (request.get_header_value<uint64_t>("Content-Length") > kLargestRequest) return kTooLarge;

    size_t received = 0;
    const auto take = [&](std::string* into, const char* data, size_t size) {
        received += size;
        if (received > kLargestRequest) return false;
        if (into) into->append(data, size);
        return true;
    };
    bool isWhole = false;
    if (request.is_multipart_form_data()) {
        // Every part counts, its head too, but only the file is kept: the rest is read past.
        std::string* part = nullptr;
        isWhole = reader(
            [&](const httplib::MultipartFormData& header) {
                received +=
                    kPartFraming + header.name.size() + header.filename.size() + header.content_type.size();
                part = header.name == kFilePart ? &body.file.emplace() : nullptr;
                return received <= kLargestRequest;
            },
            [&](const char* data, size_t size) { return take(part, data, size); });
    } else {
        isWhole = reader([&](const char* data, size_t size) { return take(&body.bytes, data, size); });
    }
    return received > kLargestRequest ? kTooLarge : isWhole ? 0 : kBadRequest;
}

}  // namespace

struct HttpFront::Routes {
    using Method = void (Routes::*)(const Request&, Response&);
    using PostMethod = void (Routes::*)(const Request&, const Body&, Response&);

    /// The requests come on several threads, and are answered one at a time.
    httplib::Server::Handler inTurn(Method method) {
        return [this, method](const Request& request, Response& response) {
            const std::lock_guard turn(mutex);
            if (!guard("request failed: ", [&] { (this->*method)(request, response); }))
                response.status = kBadRequest;
        };
    }

    /// The body is read before the turn is taken, so that a slow sender holds up nobody else.
    httplib::Server::HandlerWithContentReader inTurn(PostMethod method) {
        return [this, method](const Request& request, Response& response, const ContentReader& reader) {
            Body body;
            if (const int refusal = readBody(request, reader, body)) {
                response.status = refusal;
                return;
            }
            const std::lock_guard turn(mutex);
            if (!guard("request failed: ", [&] { (this->*method)(request, body, response); }))
                response.status = kBadRequest;
        };
    }

    void batch(const Request& request, const Body& body, Response& response) {
        response.set_content(game.answer(body.bytes, request.get_header_value("Host")), kText);
    }

    void notice(const Request&, Response& response) { response.set_content(game.updates().notice(), kText); }

    void time(const Request&, Response& response) {
        std::vector<int> units;
        for (const char digit : toText(std::floor(game.date() / 1000)))
            units.push_back(digit + Settings::current().timeShift);
        response.set_content(fmt::format("{}", fmt::join(units, ",")), kText);
    }

    /// A notice that a test refuses stands for a payment that the player did not complete.
    void paymentNotice(const Request&, const Body& body, Response& response) {
        if (noticesToRefuse > 0) {
            --noticesToRefuse;
            response.status = kForbidden;
            return;
        }
        if (!game.markPaid(body.bytes)) response.status = kNotFound;
    }

    void download(const Request& request, Response& response) {
        auto bytes = game.updates().download(request.matches[1].str());
        if (!bytes) {
            response.status = kNotFound;
        } else if (downloadsToCut > 0) {
            --downloadsToCut;
            response.set_content_provider(bytes->size(), kBinary,
                                          [bytes](size_t, size_t, httplib::DataSink& sink) {
                                              sink.write(bytes->data(), bytes->size() / 2);
                                              return false;
                                          });
        } else {
            response.set_content(*bytes, kBinary);
        }
    }

    void upload(const Request& request, const Body& body, Response& response) {
        const auto folder = game.uploadFolder(request.get_param_value("sid"));
        if (!folder) {
            response.status = kForbidden;
            return;
        }
        const File file = folder->child(request.get_param_value("fileName"));
        if (request.get_param_value("type") == "delete") {
            file.remove();
        } else {
            file.write(body.file ? *body.file : body.bytes);
        }
        response.set_content("1", kText);
    }

    /// A body for no path is read like any other, so that it too stops at the limit.
    void unknown(const Request&, const Body&, Response& response) { response.status = kNotFound; }

    void control(const Request& request, Response&) {
        if (request.has_param("date")) game.setDate(toNumber(request.get_param_value("date")));
        if (request.has_param("cut")) downloadsToCut = toInt(toNumber(request.get_param_value("cut")));
        if (request.has_param("refusePay"))
            noticesToRefuse = toInt(toNumber(request.get_param_value("refusePay")));
    }

    GameServer& game;
    httplib::Server http;
    std::mutex mutex;
    int port = 0;
    int downloadsToCut = 0;
    int noticesToRefuse = 0;
};

HttpFront::HttpFront(GameServer& game, int port, bool hasControls) : routes_(new Routes{game}) {
    Routes& routes = *routes_;
    // Each connection carries one request. Where a body was refused part way, what is left of it is never
    // read, so no further request could be told from it.
    routes.http.set_keep_alive_max_count(1).set_tcp_nodelay(true);
    // The library would take other bodies whole before any handler could refuse them.
    routes.http.set_pre_routing_handler([](const Request& request, Response& response) {
        if (request.method == "GET" || request.method == "POST")
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = kMethodNotAllowed;
        return httplib::Server::HandlerResponse::Handled;
    });
    routes.http.Post("/interface/.*", routes.inTurn(&Routes::batch))
        .Get("/notice", routes.inTurn(&Routes::notice))
        .Get("/time", routes.inTurn(&Routes::time))
        .Get("/download/[^/]+/(.+)", routes.inTurn(&Routes::download))
        .Post("/upload", routes.inTurn(&Routes::upload))
        .Post("/pay/notify", routes.inTurn(&Routes::paymentNotice))
        .Post(".*", routes.inTurn(&Routes::unknown));
    if (hasControls) routes.http.Get("/control", routes.inTurn(&Routes::control));

    routes.port = port == 0                                  ? routes.http.bind_to_any_port(kAddress)
                  : routes.http.bind_to_port(kAddress, port) ? port
                                                             : -1;
    if (routes.port < 0) fail("cannot listen on port {}", port);
}

HttpFront::~HttpFront() = default;

int HttpFront::port() const {
    return routes_->port;
}

void HttpFront::run() {
    routes_->http.listen_after_bind();
}

}  // namespace quorin::server
