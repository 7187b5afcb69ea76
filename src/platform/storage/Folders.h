#pragma once

#include <string>

/// Where things lie on this machine. Paths are absolute and end without a separator; a writable folder
/// comes into being with the first file written to it.
namespace quorin::Folders {

inline constexpr const char* kSeparator = "/";

/// The read-only files that came with the executable.
std::string application();
/// The player's data. Its parent folder is the game's too, so a suffix to this path names a sibling folder
/// that is free to use.
std::string storage();
/// What can be fetched or made again. Its parent folder is the game's too.
std::string cache();
/// The game's log of this run.
std::string logFile();
/// The user's own settings file, which need not exist.
std::string settingsFile();
/// Where the same-machine sockets between this user's programs lie: a folder that only the user may enter.
std::string links();

}  // namespace quorin::Folders
