/*
 * Sends files to an upload server and deletes them there, each as one HTTP request whose
 * parameters travel in the query. `upload` builds the file's parameters and leaves the posting to
 * `uploadByteArray`, which other callers may use with a query of their own. Whatever the request,
 * the answer passes through `reportTo`, which turns it into the single text that the caller's
 * callback takes. None of this touches the batches or the queue of the transport.
 */
#include "game/connserver/HttpConnect.h"
#include "platform/net/Http.h"
#include "runtime/codec/Uri.h"
#include "tooles/Log.h"
#include "tooles/LogMask.h"
#include "tooles/UploadPostHelper.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Escapes what an address cannot hold, and the marks with which a value could end itself or add another.
std::string queryValue(std::string_view value) {
    std::string escaped;
    // The encoding of a whole address leaves these four marks alone, so they are replaced here:
    // "a&b=c" becomes "a%26b%3Dc" and stays one value.
    for (const char c : uri::encode(value)) {
        if (c == '&' || c == '=' || c == '+' || c == '#') {
            escaped += fmt::format("%{:02X}", static_cast<int>(c));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Empty when `vtype` is unset or "demo"; otherwise it begins with "&", so it can be appended to
// any query that already has a parameter.
std::string projectParameter() {
    return Util::vtype && Util::vtype != "demo" ? "&projectName=" + queryValue(*Util::vtype) : "";
}

// The callback and its `cs` are captured by value, because the reply comes after the caller has
// returned. A null `retFun` is allowed, and the reply is then only logged.
HttpCall::Done reportTo(const Function& retFun, const Value& cs) {
    return [retFun, cs](HttpResponse& response) {
        if (response.ok()) Log::debug("rece:" + maskSecrets(response.body));
        if (retFun) guardQuietly([&] { retFun(response.ok() ? response.body : "0", cs); });
    };
}

}  // namespace

Ref<HttpCall> HttpConnect::upload(std::string_view uploadServer, std::string_view ba, std::string_view sid,
                                  std::string_view fileName, std::string_view fileExtInfo,
                                  const Function& retFun, const Value& cs) {
    const std::string parameter = fmt::format("&fileName={}&fileExtInfo={}{}", queryValue(fileName),
                                              queryValue(fileExtInfo), projectParameter());
    return uploadByteArray(uploadServer, ba, sid, parameter, retFun, cs);
}

Ref<HttpCall> HttpConnect::uploadByteArray(std::string_view uploadServer, std::string_view ba,
                                           std::string_view sid, std::string_view parameter,
                                           const Function& retFun, const Value& cs, int sendType) {
    const std::string url = fmt::format("{}?sid={}{}", uploadServer, sid, parameter);
    Log::debug("uploadURL:" + maskSecrets(url));
    const std::string contentType =
        fmt::format("{}; boundary={}", sendType == 0 ? "application/octet-stream" : "multipart/form-data",
                    UploadPostHelper::getBoundary());

    Log::debug(fmt::format("输出字节数:{}", ba.size()));
    // `ba` is only a view, so the call gets its own copy of the bytes.
    return HttpCall::start({.url = url, .body = std::string(ba), .headers = {{"Content-Type", contentType}}},
                           reportTo(retFun, cs));
}

void HttpConnect::deleteFile(std::string_view uploadServer, std::string_view sid, std::string_view fileName,
                             const Function& retFun, const Value& cs) {
    const std::string url = fmt::format("{}?sid={}&fileName={}&type=delete{}", uploadServer, sid,
                                        queryValue(fileName), projectParameter());
    Log::debug("deleteURL:" + maskSecrets(url));
    HttpCall::start({.url = url, .body = ""}, reportTo(retFun, cs));
}

}  // namespace quorin
