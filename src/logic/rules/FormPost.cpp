/*
 * Encodes a record as form text and posts it, then hands the reply to a callback. sdkLoginDebug
 * builds the body with formBody before the request starts, and HttpCall runs the lambda on the
 * response.
 */
#include "logic/rules/FormPost.h"

#include "logic/rules/FunctionLists.h"
#include "platform/net/Http.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Uri.h"
#include "tooles/Log.h"

namespace quorin::GameUtil {
namespace {

// Names and values are both encoded, so a "&" or "=" inside them cannot split a pair: {a: "1&2"}
// becomes a=1%262.
std::string formBody(const Value& variables) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : variables.entries())
        pairs.push_back(uri::encodeComponent(name.view()) + "=" + uri::encodeComponent(value.str()));
    return text::join(pairs, "&");
}

}  // namespace

void sdkLoginDebug(const std::string& url, const Value& variables, const Function& retFun,
                   const std::vector<Value>& argas, bool isAddHeader) {
    HttpRequest request{.url = url, .body = formBody(variables)};
    if (isAddHeader) request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    HttpCall::start(std::move(request), [retFun, argas](const HttpResponse& response) {
        if (!response.ok()) return Log::debug("sdkLoginDebugErr:" + response.error, Log::ERROR);
        guard("", [&] { callWith(retFun, response.body, argas); });
    });
}

}  // namespace quorin::GameUtil
