// The test runner itself, played against this very program.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "support/runner/Folders.h"
#include "support/runner/Leaks.h"

namespace quorin::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

constexpr const char* kProbeFile = "QUORIN_RUNNER_PROBE";

/// Not run by itself. The first time, it fails as a test does whose leak check broke down; the second
/// time, it passes.
TEST(RunnerProbe, DISABLED_BreaksDownOnce) {
    const char* const marker = std::getenv(kProbeFile);
    ASSERT_TRUE(marker);
    if (std::filesystem::exists(marker)) return;
    std::ofstream(marker) << "seen";
    std::printf("the first attempt\n%s\n", kLeakCheckBrokeDown);
    ADD_FAILURE() << "broken down";
}

/// Runs this program with `options`, and gives back all that it printed.
std::string runItself(const std::string& options) {
    const std::string command =
        std::filesystem::read_symlink("/proc/self/exe").string() + " " + options + " 2>&1";
    FILE* const pipe = popen(command.c_str(), "r");
    EXPECT_TRUE(pipe);
    if (!pipe) return "";
    std::string output;
    char buffer[4096];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << output;
    return output;
}

TEST(Runner, RunsATestAgainWhoseLeakCheckBrokeDownAndKeepsWhatItPrinted) {
    setenv(kProbeFile, (std::filesystem::path(tempDir()) / "probe").c_str(), 1);
    const std::string output =
        runItself("--verbose --jobs=1 --gtest_also_run_disabled_tests --gtest_filter='RunnerProbe.*'");
    EXPECT_THAT(output,
                HasSubstr("---- RunnerProbe.DISABLED_BreaksDownOnce broke down in its leak check, so it "
                          "runs again\nthe first attempt\n"));
    EXPECT_THAT(output, HasSubstr("---- RunnerProbe.DISABLED_BreaksDownOnce passed"));
    EXPECT_THAT(output.substr(0, output.rfind(" (")), EndsWith("1 passed, 0 failed, 0 skipped, 1 run again"));
}

}  // namespace
}  // namespace quorin::test
