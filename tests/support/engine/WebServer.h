#pragma once

#include <httplib.h>

#include <deque>
#include <mutex>
#include <thread>

#include "platform/storage/Settings.h"

namespace quorin::test {

/// A real HTTP server, the host web.example, that gives prepared answers and keeps what it was sent.
/// With no answer left it fails with the status 503.
class WebServer {
public:
    static constexpr const char* kAddress = "http://web.example/";

    struct Request {
        /// The path and the query, as they travelled.
        std::string target;
        std::string contentType;
        std::string body;
    };

    WebServer() {
        const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex_);
            requests_.push_back({request.target, request.get_header_value("Content-Type"), request.body});
            response.status = answers_.empty() ? 503 : 200;
            if (answers_.empty()) return;
            response.body = answers_.front();
            answers_.pop_front();
        };
        server_.Get(".*", handle).Post(".*", handle).set_keep_alive_max_count(1);
        Settings::current().connectTo.push_back(
            {"web.example", "127.0.0.1", server_.bind_to_any_port("127.0.0.1")});
        thread_ = std::jthread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~WebServer() { server_.stop(); }

    void willAnswer(std::string body) {
        const std::lock_guard lock(mutex_);
        answers_.push_back(std::move(body));
    }
    std::vector<Request> requests() {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    std::deque<std::string> answers_;
    std::vector<Request> requests_;
    httplib::Server server_;
    std::jthread thread_;
};

}  // namespace quorin::test
