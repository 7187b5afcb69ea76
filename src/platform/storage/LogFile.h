#pragma once

#include <string>

/// The game's log on this machine: every line goes to a file, and only the errors also to the terminal, where
/// a player reads what went wrong without the thousands of lines that a run of the game writes.
namespace quorin::LogFile {

/// Writes the log from now on to `path`, whose folders are made first. The log of the run before is kept
/// beside it, with ".old" before its extension. Without a writable file the terminal gets every line, as
/// before. Answers whether the file is open.
bool start(const std::string& path);
/// Writes what is waiting and closes the file; the terminal gets every line again.
void stop();

}  // namespace quorin::LogFile
