/*
 * Works out paths from the settings and the environment anew at each call, and creates nothing. A
 * set `dataDir` takes the place of the XDG folders for data, cache and log, so the settings must
 * be loaded before these are asked for.
 */
#include "platform/storage/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/Settings.h"

namespace quorin::Folders {
namespace {

namespace fs = std::filesystem;

// "/srv/a/../b" and "/srv/b/" both give "/srv/b": the added empty piece ends the path in a slash,
// and taking the parent then removes just that slash.
fs::path absoluteFolder(const std::string& path) {
    return (fs::absolute(path) / "").lexically_normal().parent_path();
}

// An empty HOME counts as unset.
fs::path home() {
    if (const char* given = std::getenv("HOME"); given && *given) return given;
    const passwd* user = getpwuid(getuid());
    return user ? fs::path(user->pw_dir) : fs::current_path();
}

/// The XDG rules say to ignore a variable that holds a relative path.
fs::path xdgFolder(const char* variable, const char* belowHome) {
    const char* given = std::getenv(variable);
    return (given && *given == '/' ? fs::path(given) : home() / belowHome) / "ashvale";
}

fs::path writableRoot(const char* variable, const char* belowHome) {
    const std::string& dataDir = Settings::current().dataDir;
    return dataDir.empty() ? xdgFolder(variable, belowHome) : absoluteFolder(dataDir);
}

}  // namespace

std::string application() {
    const std::string& appDir = Settings::current().appDir;
    return appDir.empty() ? fs::read_symlink("/proc/self/exe").parent_path() : absoluteFolder(appDir);
}

std::string storage() {
    return writableRoot("XDG_DATA_HOME", ".local/share") / "storage";
}

std::string cache() {
    return writableRoot("XDG_CACHE_HOME", ".cache") / "cache";
}

std::string logFile() {
    return writableRoot("XDG_STATE_HOME", ".local/state") / "ashvale.log";
}

// Passes `dataDir` by, since this file may be what sets it.
std::string settingsFile() {
    return xdgFolder("XDG_CONFIG_HOME", ".config") / "settings.conf";
}

std::string links() {
    const std::string& given = Settings::current().debug.localFolder;
    if (!given.empty()) return absoluteFolder(given);
    const std::string& dataDir = Settings::current().dataDir;
    if (!dataDir.empty()) return absoluteFolder(dataDir) / "links";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        return fs::path(runtime) / "ashvale-links";
    }
    // Users share the temporary folder, so the user's number keeps their links apart.
    return fs::temp_directory_path() / ("ashvale-links-" + std::to_string(getuid()));
}

}  // namespace quorin::Folders
