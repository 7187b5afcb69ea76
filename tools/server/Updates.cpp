#include "server/Updates.h"

#include <cmath>

#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"

namespace quorin::server {
namespace {

void listFiles(const File& folder, const std::string& prefix, const Value& fileData) {
    for (const File& file : folder.list()) {
        const std::string path = prefix + file.name();
        if (file.isDirectory()) {
            listFiles(file, path + "/", fileData);
        } else {
            fileData.push(Value::record({{"fileName", path},
                                         {"fileSize", file.size()},
                                         {"time", std::floor(file.modificationDate())}}));
        }
    }
}

}  // namespace

void Updates::describe(std::string_view clientVersion, const Value& reply) const {
    const auto published = folder_.child("release.json").readIfExists();
    if (!published) return reply.set("version", clientVersion);

    const Value release = json::parse(*published);
    const std::string version = release["version"].str();
    reply.set("version", version);
    if (release["versionInfo"]) reply.set("versionInfo", json::stringify(release["versionInfo"]));
    if (text::afterLast(version, ".") == text::afterLast(clientVersion, ".")) return;

    const Value fileData = release["fileData"].isList() ? release["fileData"] : Value::list();
    listFiles(folder_.child("files"), "", fileData);
    reply.set("fileData", fileData);
}

std::optional<std::string> Updates::download(std::string_view path) const {
    std::optional<std::string> bytes;
    guardQuietly([&] { bytes = folder_.child("files").child(path).readIfExists(); });
    return bytes;
}

std::string Updates::notice() const {
    return folder_.child("notice.txt").readIfExists().value_or("");
}

}  // namespace quorin::server
