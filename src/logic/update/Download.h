#pragma once

#include <string>
#include <string_view>

#include "platform/net/Http.h"

/// Fetching a file from the download servers, with word of it on the loading overlay.
namespace quorin::Download {

/// The address of a file on any one of the servers; empty when there is none.
std::string addressOf(std::string_view path);
/// The same with a query that no cache has seen.
std::string uncachedAddressOf(std::string_view path);

/// `name` is what the overlay calls the file. `progress` may hear the share that has arrived.
Ref<HttpCall> start(const std::string& address, const std::string& name, HttpCall::Done done,
                    std::function<void(double share)> progress = {});

/// Whether a download has the size that its entry {fileName, fileSize} announced. A wrong one is logged.
bool isWhole(const HttpResponse& response, const Value& entry);
/// What the bookkeeping file holds for an entry that is installed.
std::string installRecordOf(const Value& entry);

}  // namespace quorin::Download
