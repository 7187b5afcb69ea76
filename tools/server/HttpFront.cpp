#include "server/HttpFront.h"

#include <fmt/format.h>
#include <httplib.h>

#include <cmath>
#include <mutex>

#include "platform/storage/Settings.h"
#include "runtime/Guard.h"

namespace quorin::server {
namespace {

using httplib::Request;
using httplib::Response;

constexpr const char* kAddress = "127.0.0.1";
constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kBinary = "application/octet-stream";
constexpr size_t kLargestRequest = 32 << 20;
constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;

}  // namespace

struct HttpFront::Routes {
    using Method = void (Routes::*)(const Request&, Response&);

    /// The requests come on several threads, and are answered one at a time.
    httplib::Server::Handler inTurn(Method method) {
        return [this, method](const Request& request, Response& response) {
            const std::lock_guard turn(mutex);
            if (!guard("request failed: ", [&] { (this->*method)(request, response); }))
                response.status = kBadRequest;
        };
    }

    void batch(const Request& request, Response& response) {
        response.set_content(game.answer(request.body, request.get_header_value("Host")), kText);
    }

    void notice(const Request&, Response& response) { response.set_content(game.updates().notice(), kText); }

    void time(const Request&, Response& response) {
        std::vector<int> units;
        for (const char digit : toText(std::floor(game.date() / 1000)))
            units.push_back(digit + Settings::current().timeShift);
        response.set_content(fmt::format("{}", fmt::join(units, ",")), kText);
    }

    /// A notice that a test refuses stands for a payment that the player did not complete.
    void paymentNotice(const Request& request, Response& response) {
        if (noticesToRefuse > 0) {
            --noticesToRefuse;
            response.status = kForbidden;
            return;
        }
        if (!game.markPaid(request.body)) response.status = kNotFound;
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

    void upload(const Request& request, Response& response) {
        const auto folder = game.uploadFolder(request.get_param_value("sid"));
        if (!folder) {
            response.status = kForbidden;
            return;
        }
        const File file = folder->child(request.get_param_value("fileName"));
        if (request.get_param_value("type") == "delete") {
            file.remove();
        } else {
            file.write(request.has_file("filedata") ? request.get_file_value("filedata").content
                                                    : request.body);
        }
        response.set_content("1", kText);
    }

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
    routes.http.set_payload_max_length(kLargestRequest).set_tcp_nodelay(true);
    routes.http.Post("/interface/.*", routes.inTurn(&Routes::batch))
        .Get("/notice", routes.inTurn(&Routes::notice))
        .Get("/time", routes.inTurn(&Routes::time))
        .Get("/download/[^/]+/(.+)", routes.inTurn(&Routes::download))
        .Post("/upload", routes.inTurn(&Routes::upload))
        .Post("/pay/notify", routes.inTurn(&Routes::paymentNotice));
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
