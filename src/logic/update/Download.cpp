/*
 * Builds download addresses, starts the HTTP calls with their progress shown on the loading
 * overlay, and judges the result by its size. installRecordOf gives the text by which an installed
 * file is later recognised as current.
 */
#include "logic/update/Download.h"

#include "tooles/Log.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Chance.h"
#include "ui/ZLoading.h"

namespace quorin::Download {
namespace {

void showLabel(std::string_view text) {
    if (ZLoading::instance) ZLoading::instance->showLabel(text);
}

}  // namespace

std::string addressOf(std::string_view path) {
    // Drawn anew on each call, so a retry that asks for the address again may reach another
    // server.
    const MaybeText server = Util::getRandomStr(Util::downloadURLArr);
    return server ? Util::formatDownloadURL(*server).append(path) : "";
}

std::string uncachedAddressOf(std::string_view path) {
    constexpr double kRange = 10000;
    return addressOf(path) + "?rand=" + toText(Util::getRandom() * kRange);
}

Ref<HttpCall> start(const std::string& address, const std::string& name, HttpCall::Done done,
                    std::function<void(double share)> progress) {
    Log::debug("正在下载文件:" + address);
    showLabel("正在准备下载文件:" + name);
    return HttpCall::start({.url = address}, std::move(done),
                           [name, progress](uint64_t loaded, uint64_t total) {
                               showLabel(fmt::format("{}:{}/{}", name, loaded, total));
                               // Without a known total there is no share to report, and dividing
                               // by zero is avoided; the label is still updated.
                               if (progress && total > 0)
                                   progress(static_cast<double>(loaded) / static_cast<double>(total));
                           });
}

bool isWhole(const HttpResponse& response, const Value& entry) {
    if (!response.ok()) return false;
    if (entry["fileSize"] == response.body.size()) return true;
    Log::debug(
        fmt::format("下载错误:{}:{} len:{}", entry["fileName"], entry["fileSize"], response.body.size()));
    return false;
}

std::string installRecordOf(const Value& entry) {
    // Size 2048 and time 17 give "2048_17", so a change in either makes the stored record differ
    // and the file count as new. Changing this format would make every installed file look
    // outdated.
    return fmt::format("{}_{}", entry["fileSize"], entry["time"]);
}

}  // namespace quorin::Download
