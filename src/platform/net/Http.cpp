#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/storage/Settings.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

/// Far above any resource package; it stops a server that never ends.
constexpr size_t kLargestBody = size_t{1} << 30;
constexpr long kMostRedirects = 5;
constexpr long kConnectTimeoutSeconds = 30;
/// A connection on which nothing moves for this long is dead, and some callers have no time-out of their own.
constexpr long kStallTimeoutSeconds = 120;
constexpr long kBufferSize = 256 * 1024;
constexpr std::string_view kCallbackLabel = "HttpCallErr:";

/// A list of texts in the form that curl takes.
class Lines {
public:
    Lines() = default;
    Lines(const Lines&) = delete;
    ~Lines() { curl_slist_free_all(first_); }

    void add(const std::string& line) { first_ = curl_slist_append(first_, line.c_str()); }
    curl_slist* get() const { return first_; }

private:
    curl_slist* first_ = nullptr;
};

std::string escapeUrl(std::string_view url) {
    std::string escaped;
    for (const unsigned char c : url) {
        if (c <= ' ' || c >= 0x7F) {
            escaped += fmt::format("%{:02X}", c);
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return escaped;
}

/// In lower case.
std::string hostOf(const std::string& url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    char* host = nullptr;
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        fail("the address is not a web address");
    }
    const std::unique_ptr<char, void (*)(void*)> owned(host, curl_free);
    return text::toLower(host);
}

}  // namespace

/// All that a call needs only while it runs.
struct HttpCall::Transfer {
    Transfer(HttpRequest request, Done done, Progress progress)
        : request(std::move(request)), done(std::move(done)), progress(std::move(progress)) {}
    ~Transfer() { curl_easy_cleanup(handle); }

    template <class T>
    void set(CURLoption option, T value) {
        const CURLcode outcome = curl_easy_setopt(handle, option, value);
        if (outcome != CURLE_OK) fail("{}", curl_easy_strerror(outcome));
    }

    void configure();
    void configureRoute(const std::string& host);
    void configureHeaders();
    HttpResponse takeResponse(CURLcode outcome);
    static size_t receive(char* bytes, size_t, size_t count, void* self);

    HttpRequest request;
    Done done;
    Progress progress;
    CURL* handle = curl_easy_init();
    Lines headers;
    Lines mappings;
    std::string received;
    size_t reportedSize = 0;
    PendingIo pending = PendingIo::begin();
};

void HttpCall::Transfer::configure() {
    const std::string url = escapeUrl(request.url);
    configureRoute(hostOf(url));
    configureHeaders();

    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMostRedirects);
    // What began encrypted stays so.
    set(CURLOPT_REDIR_PROTOCOLS_STR, text::toLower(url).starts_with("https:") ? "https" : "http,https");
    if (const std::string& caFile = Settings::current().caFile; !caFile.empty())
        set(CURLOPT_CAINFO, caFile.c_str());

    set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, kStallTimeoutSeconds);
    // Otherwise cancelling would wait for a name look-up to end, with the game frozen.
    set(CURLOPT_QUICK_EXIT, 1L);

    set(CURLOPT_BUFFERSIZE, kBufferSize);
    set(CURLOPT_WRITEFUNCTION, &receive);
    set(CURLOPT_WRITEDATA, this);
    if (request.body) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        set(CURLOPT_POSTFIELDS, request.body->data());
    }
}

void HttpCall::Transfer::configureRoute(const std::string& host) {
    bool isDirect = host == "localhost" || host == "127.0.0.1";
    const auto& connectTo = Settings::current().connectTo;
    // Backwards, because curl takes the first match.
    for (auto mapping = connectTo.rbegin(); mapping != connectTo.rend(); ++mapping) {
        mappings.add(fmt::format("{}::{}:{}", mapping->host, mapping->address, mapping->port));
        isDirect = isDirect || text::toLower(mapping->host) == host;
    }
    set(CURLOPT_CONNECT_TO, mappings.get());
    // A proxy from the environment could not reach a server on this machine.
    if (isDirect) set(CURLOPT_PROXY, "");
}

void HttpCall::Transfer::configureHeaders() {
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        const std::string line = name + ": " + value;
        if (line.find_first_of({"\r\n\0", 3}) != std::string::npos) fail("a header holds a line break");
        headers.add(line);
        hasContentType = hasContentType || text::toLower(name) == "content-type";
    }
    if (request.body && !hasContentType) headers.add("Content-Type: text/plain; charset=utf-8");
    // Send a large body at once instead of asking first.
    headers.add("Expect:");
    set(CURLOPT_HTTPHEADER, headers.get());
}

size_t HttpCall::Transfer::receive(char* bytes, size_t, size_t count, void* self) {
    std::string& received = static_cast<Transfer*>(self)->received;
    const bool isKept =
        received.size() + count <= kLargestBody && guardQuietly([&] { received.append(bytes, count); });
    return isKept ? count : 0;
}

HttpResponse HttpCall::Transfer::takeResponse(CURLcode outcome) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response{.status = static_cast<int>(status)};
    if (outcome != CURLE_OK) {
        response.error =
            outcome == CURLE_WRITE_ERROR ? "the reply is too large" : curl_easy_strerror(outcome);
        return response;
    }
    response.body = std::move(received);
    if (status / 100 != 2) response.error = fmt::format("the server answered with status {}", status);
    return response;
}

/// Holds the running calls and moves them on in every turn of the loop. Game code is called only between
/// curl's steps, so a callback can start and cancel calls freely.
class HttpCall::Pool {
public:
    static Pool& instance() {
        static Pool& pool = *new Pool;
        return pool;
    }

    void add(HttpCall& call) {
        const CURLMcode outcome = curl_multi_add_handle(multi_, call.transfer_->handle);
        if (outcome != CURLM_OK) fail("{}", curl_multi_strerror(outcome));
        calls_.push_back(&call);
        if (!poller_) poller_ = EventLoop::addPoller([this] { poll(); });
    }

    void remove(HttpCall& call) {
        if (std::erase(calls_, Ref(&call)) == 0) return;
        curl_multi_remove_handle(multi_, call.transfer_->handle);
        if (calls_.empty()) EventLoop::remove(std::exchange(poller_, 0));
    }

private:
    Pool() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }

    void poll() {
        int count = 0;
        curl_multi_perform(multi_, &count);
        for (const Ref<HttpCall>& call : std::vector(calls_)) call->reportProgress();

        // Removing a handle also takes its message out of the queue.
        while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
            const Ref<HttpCall> call = *std::find_if(calls_.begin(), calls_.end(), [&](const auto& running) {
                return running->transfer_->handle == message->easy_handle;
            });
            call->finish(call->transfer_->takeResponse(message->data.result));
        }
    }

    CURLM* multi_ = nullptr;
    std::vector<Ref<HttpCall>> calls_;
    EventLoop::HookId poller_ = 0;
};

HttpCall::HttpCall() = default;
HttpCall::~HttpCall() = default;

Ref<HttpCall> HttpCall::start(HttpRequest request, Done done, Progress progress) {
    Pool& pool = Pool::instance();
    const auto call = Ref<HttpCall>::adopt(new HttpCall);
    call->transfer_ = std::make_unique<Transfer>(std::move(request), std::move(done), std::move(progress));
    try {
        call->transfer_->configure();
        pool.add(*call);
    } catch (const Error& error) {
        EventLoop::post([call, reason = std::string(error.what())] { call->finish({.error = reason}); });
    }
    return call;
}

void HttpCall::cancel() {
    if (!isRunning()) return;
    Pool::instance().remove(*this);
    transfer_.reset();
}

void HttpCall::dispose() {
    cancel();
    Object::dispose();
}

void HttpCall::reportProgress() {
    if (!isRunning() || !transfer_->progress || transfer_->received.size() == transfer_->reportedSize) return;

    const size_t loaded = transfer_->reportedSize = transfer_->received.size();
    curl_off_t total = 0;
    curl_easy_getinfo(transfer_->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // A copy, because the callback may cancel the call.
    const Progress progress = transfer_->progress;
    guard(kCallbackLabel, [&] { progress(loaded, std::max<curl_off_t>(total, 0)); });
}

void HttpCall::finish(HttpResponse response) {
    if (!isRunning()) return;
    const Done done = std::move(transfer_->done);
    cancel();
    if (done) guard(kCallbackLabel, [&] { done(response); });
}

}  // namespace quorin
