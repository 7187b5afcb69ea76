#include "platform/storage/LogFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/Guard.h"

namespace quorin::LogFile {
namespace {

namespace fs = std::filesystem;

std::FILE* file = nullptr;
ReportSink terminalSink = nullptr;

std::string linePrefix(Severity severity) {
    return severity == Severity::Error ? "ERROR " : "";
}

void writeLine(std::string_view line, Severity severity) {
    const std::string whole = fmt::format("{}{}\n", linePrefix(severity), line);
    std::fwrite(whole.data(), 1, whole.size(), file);
    // An error is what someone reads the file for after a crash, so it leaves the buffer at once.
    if (severity == Severity::Error) {
        std::fflush(file);
        terminalSink(line, severity);
    }
}

void flushAtExit() {
    if (file) std::fflush(file);
}

fs::path oldPath(const fs::path& path) {
    fs::path old = path;
    old.replace_extension(".old" + path.extension().string());
    return old;
}

}  // namespace

bool start(const std::string& path) {
    if (file) return true;
    std::error_code failure;
    const fs::path target(path);
    fs::create_directories(target.parent_path(), failure);
    if (fs::exists(target, failure)) fs::rename(target, oldPath(target), failure);
    // Only its owner reads it, as every other file that the game writes.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    file = fdopen(descriptor, "w");
    if (!file) {
        ::close(descriptor);
        return false;
    }

    static const bool isHooked = std::atexit(flushAtExit) == 0;
    (void)isHooked;
    terminalSink = setTraceSink(writeLine);
    return true;
}

void stop() {
    if (!file) return;
    setTraceSink(terminalSink);
    std::fclose(std::exchange(file, nullptr));
}

}  // namespace quorin::LogFile
