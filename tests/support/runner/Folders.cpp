/*
 * Holds the running test's folder in a static of the process and derives the other folders from
 * paths fixed at build time. `enterTempDir` has to run first, since `tempDir` is empty until then.
 */
#include "support/runner/Folders.h"

#include <cstdlib>
#include <filesystem>

namespace quorin::test {
namespace {

std::string currentTempDir;

}  // namespace

const std::string& tempDir() {
    return currentTempDir;
}

std::string sourceDir() {
    return QUORIN_SOURCE_DIR;
}

std::string buildDir() {
    return QUORIN_BUILD_DIR;
}

std::string outputDir() {
    const std::string folder = buildDir() + "/test-output";
    std::filesystem::create_directories(folder);
    return folder;
}

void enterTempDir(const std::string& folder) {
    std::filesystem::create_directories(folder);
    currentTempDir = folder;
    setenv("TEST_TMPDIR", folder.c_str(), 1);
    // Overwrites the values of the user's session, so that programs which follow XDG write into
    // the test's folder.
    setenv("XDG_DATA_HOME", (folder + "/xdg-data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/xdg-cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/xdg-config").c_str(), 1);
}

}  // namespace quorin::test
