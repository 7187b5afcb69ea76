#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/File.h"
#include "runtime/Value.h"

namespace quorin::server {

/// What the operator has published: a folder that is read afresh for every request, and need not exist.
///
///     release.json   {version, and optionally versionInfo, and a fileData to be listed besides}
///     files/         the changed files under their paths; an empty one is to be deleted
///     notice.txt     the maintenance notice
class Updates {
public:
    explicit Updates(File folder) : folder_(std::move(folder)) {}

    /// Fills in the reply to a version request.
    void describe(std::string_view clientVersion, const Value& reply) const;
    /// None for a file that is not there, or a path that leaves the folder.
    std::optional<std::string> download(std::string_view path) const;
    std::string notice() const;

private:
    File folder_;
};

}  // namespace quorin::server
