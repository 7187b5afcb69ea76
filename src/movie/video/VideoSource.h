#pragma once

#include <string>
#include <string_view>

/// What the three video players share: finding a video, and saying that it was not found.
namespace quorin::VideoSource {

bool isWebAddress(std::string_view path);
/// What a stream is started on: a web address as it is, else the file's path.
std::string of(std::string_view path);
/// Logs a file that is missing.
bool checkFileExists(std::string_view path);
void logNotFound(std::string_view path);

}  // namespace quorin::VideoSource
