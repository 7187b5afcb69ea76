#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

struct HttpRequest {
    /// "http://" or "https://". Blanks and characters beyond ASCII are escaped on the way.
    std::string url;
    /// With a body, even an empty one, the request is a POST; without, a GET.
    std::optional<std::string> body;
    /// A body with no "Content-Type" goes as UTF-8 text.
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
    /// 0 when no server answered.
    int status = 0;
    /// The callback may move it away. Empty when the transfer broke off.
    std::string body;
    /// Empty only when the whole body arrived with a status of success. It never quotes the address, whose
    /// query may hold a session id.
    std::string error;

    bool ok() const { return error.empty(); }
};

/// One HTTP request on its way. It runs to its end whether or not anyone holds it, follows redirects,
/// verifies certificates and obeys the setting `connect-to`. Callbacks come on the game thread, never from
/// inside `start`, and are let go when the call ends.
///
///     call_ = HttpCall::start({.url = url}, [this, self = Ref(this)](HttpResponse& response) { ... });
class HttpCall : public Object {
public:
    using Done = std::function<void(HttpResponse& response)>;
    /// `total` is 0 when the server does not tell.
    using Progress = std::function<void(uint64_t loaded, uint64_t total)>;

    /// Calls `done` exactly once unless cancelled, also for an address or header that makes no sense.
    static Ref<HttpCall> start(HttpRequest request, Done done, Progress progress = {});

    /// No callback comes after this. Safe at any time, also from inside one.
    void cancel();
    void dispose() override;
    bool isRunning() const { return transfer_ != nullptr; }

private:
    struct Transfer;
    class Pool;

    HttpCall();
    ~HttpCall() override;
    void reportProgress();
    void finish(HttpResponse response);

    std::unique_ptr<Transfer> transfer_;
};

}  // namespace quorin
