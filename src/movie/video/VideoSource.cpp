/*
 * Tells web addresses from files and finds the path for a stream, logging what is missing.
 */
#include "movie/video/VideoSource.h"

#include "platform/storage/File.h"
#include "tooles/Log.h"

namespace quorin::VideoSource {

bool isWebAddress(std::string_view path) {
    // Matches https too, as only the beginning is compared.
    return path.starts_with("http");
}

std::string of(std::string_view path) {
    std::string source(path);
    // If the lookup throws, the path is used as it was given.
    if (!isWebAddress(path)) guardQuietly([&] { source = File(path).nativePath(); });
    return source;
}

bool checkFileExists(std::string_view path) {
    bool exists = false;
    guardQuietly([&] { exists = File(path).exists(); });
    if (!exists) Log::debug(fmt::format("没有找到文件:{}", path), Log::ERROR);
    return exists;
}

void logNotFound(std::string_view path) {
    Log::debug(fmt::format("没有找到视频: {}", path), Log::ERROR);
}

}  // namespace quorin::VideoSource
