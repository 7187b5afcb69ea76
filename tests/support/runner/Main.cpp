// The main() of every test executable. The engine is full of statics, so each test gets a process of its
// own; it is forked from this one, which has already paid for loading the libraries.

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/runner/CrashTrace.h"
#include "support/runner/Folders.h"
#include "support/runner/Leaks.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;
using Time = std::chrono::steady_clock;

/// How often a test whose leak check broke down runs again.
constexpr int kLeakCheckRetries = 2;

// None of them is 0, so a test that calls exit() halfway does not pass.
constexpr int kExitPassed = 70;
constexpr int kExitSkipped = 71;
constexpr int kExitFailed = 72;

// AddressSanitizer slows code down, so a test gets five times as long with it.
constexpr int kDefaultTimeoutSeconds = __has_feature(address_sanitizer) ? 300 : 60;
// The time between the SIGABRT that asks a late test for its stack and the SIGKILL that ends it.
constexpr auto kTimeToPrintStack = std::chrono::seconds(10);

constexpr const char* kUsage = R"(Options, besides GoogleTest's:
  --jobs=N     tests run at the same time (default 2, or QUORIN_TEST_JOBS)
  --timeout=S  seconds that one test may take (or QUORIN_TEST_TIMEOUT)
  --verbose    show the output of tests that pass too
  --no-fork    run in this very process, for a debugger; pick one test with --gtest_filter
)";

struct Options {
    int jobs = 2;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    bool verbose = false;
    bool fork = true;
};

// GoogleTest has already taken its own flags out of `argv`, so an argument unknown here gives no
// options, and `main` prints the usage. The command line is read after the environment and wins:
// with QUORIN_TEST_JOBS=4 and --jobs=1, one test runs at a time.
std::optional<Options> readOptions(int argc, char** argv) {
    Options options;
    if (const char* jobs = getenv("QUORIN_TEST_JOBS")) options.jobs = atoi(jobs);
    if (const char* timeout = getenv("QUORIN_TEST_TIMEOUT")) options.timeoutSeconds = atoi(timeout);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const size_t equals = argument.find('=');
        // Points into the argument itself, which ends in the zero that `atoi` needs. In --jobs=4
        // the equals sign is at 6, so the value starts at 7.
        const char* value = equals == std::string_view::npos ? "" : argv[i] + equals + 1;
        if (argument.starts_with("--jobs=")) {
            options.jobs = atoi(value);
        } else if (argument.starts_with("--timeout=")) {
            options.timeoutSeconds = atoi(value);
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--no-fork") {
            options.fork = false;
        } else {
            return std::nullopt;
        }
    }
    // `atoi` gives 0 for text that is no number, so --jobs= and --jobs=many are turned down here,
    // as is such a text in a variable.
    if (options.jobs < 1 || options.timeoutSeconds < 1) return std::nullopt;
    return options;
}

/// Keeps tests off the user's screen and speakers, and lets them share compiled shaders.
void prepareEnvironment() {
    // The same everywhere, and not UTC, in which a forgotten conversion would pass.
    setenv("TZ", "CST-8", 1);
    // In this notation a minus means east of Greenwich, so the zone is eight hours ahead of UTC.
    // The C library takes it over here.
    tzset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The final 0 keeps a value that the caller has set, whereas the calls above overwrite it.
    setenv("MESA_SHADER_CACHE_DIR", (buildDir() + "/shader-cache").c_str(), 0);
    setenv("LP_NUM_THREADS", "2", 0);
}

/// GoogleTest applies its filter only when it runs or lists, so let it list into the void.
std::vector<std::string> selectedTests() {
    // Text still in the buffer belongs to the real output, so it has to leave before the
    // descriptor is redirected.
    std::fflush(stdout);
    const int realOutput = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    GTEST_FLAG_SET(list_tests, true);
    std::ignore = RUN_ALL_TESTS();
    GTEST_FLAG_SET(list_tests, false);
    // The list must leave the buffer while the descriptor still leads to /dev/null, or it would
    // show up on the real output.
    std::fflush(stdout);
    dup2(realOutput, STDOUT_FILENO);
    close(realOutput);
    close(nowhere);

    std::vector<std::string> names;
    const auto& all = *testing::UnitTest::GetInstance();
    for (int i = 0; i < all.total_test_suite_count(); ++i) {
        const auto& suite = *all.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const auto& test = *suite.GetTestInfo(j);
            // The listing has set this mark from the filter. The totals that bound the loops count
            // the filtered tests too.
            if (test.should_run()) names.push_back(fmt::format("{}.{}", suite.name(), test.name()));
        }
    }
    return names;
}

/// Prints only what went wrong, or why a test was skipped; the runner says the rest.
class FailurePrinter : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        // `passed` is false for a skip as well, which is how its reason gets printed.
        if (result.passed()) return;
        fmt::print("{}:{}: {}\n", result.file_name() ? result.file_name() : "(no file)", result.line_number(),
                   result.message());
    }
};

/// Runs tests in child processes, a few at a time, and keeps the score.
class Runner {
public:
    // Blocked, SIGCHLD stays pending until `watch` collects it. A child that ends just before
    // `watch` starts to wait therefore still cuts that wait short.
    Runner(const Options& options, fs::path scratch) : options_(options), scratch_(std::move(scratch)) {
        sigemptyset(&childEnded_);
        sigaddset(&childEnded_, SIGCHLD);
        sigprocmask(SIG_BLOCK, &childEnded_, nullptr);
    }

    // Fills the free places, then drains the rest. With two jobs, the third test starts once one
    // of the first two has been reported. A test that runs again is started from within `watch`,
    // so the last loop waits for it too.
    bool run(const std::string& program, const std::vector<std::string>& names) {
        const auto began = Time::now();
        for (const auto& name : names) {
            while (std::ssize(running_) >= options_.jobs) watch();
            start(name);
        }
        while (!running_.empty()) watch();

        for (const auto& name : failed_) fmt::print("FAILED {}\n", name);
        fmt::print("{}: {} passed, {} failed, {} skipped, {} run again ({:.1f} s)\n", program, passed_,
                   failed_.size(), skipped_, runAgain_,
                   std::chrono::duration<double>(Time::now() - began).count());
        return failed_.empty();
    }

private:
    struct Child {
        std::string name;
        fs::path folder;
        Time::time_point deadline;
        bool timedOut = false;
    };

    // The folder is named by a running number and not by the test, so a second run of the same
    // test gets a fresh one.
    void start(const std::string& name) {
        const Child child{name, scratch_ / std::to_string(started_++),
                          Time::now() + std::chrono::seconds(options_.timeoutSeconds)};
        fs::create_directories(child.folder);
        // The child inherits a copy of the buffers, and text left in them would be written twice.
        std::fflush(nullptr);
        const pid_t id = fork();
        if (id < 0) throw std::system_error(errno, std::generic_category(), "fork");
        // This call does not return, so the line below runs in the parent alone.
        if (id == 0) runInChild(child);
        running_.emplace(id, child);
    }

    [[noreturn]] void runInChild(const Child& child) {
        // In a group of its own, so that whatever the test starts can be ended with it.
        setpgid(0, 0);
        // The kernel kills the test if the runner dies first, so none stays behind without its
        // time limit.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The signal mask is inherited through `fork`, and a test that waits for children of its
        // own may need SIGCHLD.
        sigprocmask(SIG_UNBLOCK, &childEnded_, nullptr);
        const int output = open((child.folder / "output").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        close(output);
        // Without a buffer, what a test printed before a crash is in the file, in order with its
        // error output.
        setvbuf(stdout, nullptr, _IONBF, 0);
        // A subfolder, so that the test finds its own folder empty, without the `output` file
        // beside it.
        enterTempDir(child.folder / "data");
        printStackOnCrash();

        auto& unit = *testing::UnitTest::GetInstance();
        // `Release` hands the printer over to the caller, who has to delete it. `Append` below
        // takes ownership of the new one.
        delete unit.listeners().Release(unit.listeners().default_result_printer());
        unit.listeners().Append(new FailurePrinter);
        GTEST_FLAG_SET(filter, child.name);
        // The leak check runs only after a pass, so a failed test does not add a leak report to
        // its messages.
        const bool passed = RUN_ALL_TESTS() == 0 && !reportLeaks();
        std::fflush(nullptr);
        // `_exit` leaves out static destructors and exit handlers, among them those inherited from
        // the runner. That is why the buffers are flushed by hand above.
        _exit(!passed ? kExitFailed : unit.skipped_test_count() > 0 ? kExitSkipped : kExitPassed);
    }

    /// Waits a moment for a child to end, and stops those that have overrun.
    void watch() {
        int status = 0;
        if (const pid_t id = waitpid(-1, &status, WNOHANG); id > 0) {
            // A negative id means the whole process group, which bears the child's id. This ends
            // whatever the test started and left running.
            kill(-id, SIGKILL);
            // The child leaves the map before it is reported, because `report` may start the test
            // again and add to the map.
            if (const auto ended = running_.extract(id)) report(ended.mapped(), status);
            return;
        }
        for (auto& [id, child] : running_) {
            if (Time::now() < child.deadline) continue;

            // First a signal that shows where it is stuck.
            kill(id, child.timedOut ? SIGKILL : SIGABRT);
            // The child stays in the map until `waitpid` yields it. With a limit of 60 s, SIGABRT
            // comes at about 60 s and SIGKILL at about 70 s.
            child.timedOut = true;
            child.deadline = Time::now() + kTimeToPrintStack;
        }
        // A tenth of a second. The end of a child wakes the runner earlier; otherwise this bounds
        // how late an overrun is noticed.
        const timespec moment{.tv_nsec = 100'000'000};
        sigtimedwait(&childEnded_, nullptr, &moment);
    }

    void report(const Child& child, int status) {
        // -1 matches none of the exit codes, so a test that was stopped for its time cannot count
        // as passed, whatever status it still ends with.
        const int code = WIFEXITED(status) && !child.timedOut ? WEXITSTATUS(status) : -1;
        if (code == kExitPassed) {
            ++passed_;
            if (options_.verbose) show(child, "passed");
        } else if (code == kExitSkipped) {
            ++skipped_;
            show(child, "skipped");
        } else if (leakCheckBrokeDown(child) && ++leakCheckRetries_[child.name] <= kLeakCheckRetries) {
            // The counter went up in the condition above, and only if the message was found. A
            // test therefore runs three times at most: the third breakdown makes the count 3,
            // which exceeds 2, and it fails.
            ++runAgain_;
            show(child, "broke down in its leak check, so it runs again");
            start(child.name);
        } else {
            failed_.push_back(child.name);
            show(child, describeFailure(child, status));
        }
        std::error_code ignored;
        fs::remove_all(child.folder, ignored);
    }

    static bool leakCheckBrokeDown(const Child& child) {
        std::ostringstream output;
        output << std::ifstream(child.folder / "output").rdbuf();
        return output.str().find(kLeakCheckBrokeDown) != std::string::npos;
    }

    std::string describeFailure(const Child& child, int status) const {
        // Asked first, because a test that was stopped for its time mostly died of the runner's
        // signal and would read as crashed.
        if (child.timedOut) return fmt::format("timed out after {} s", options_.timeoutSeconds);
        if (WIFSIGNALED(status)) return fmt::format("crashed ({})", strsignal(WTERMSIG(status)));
        if (WEXITSTATUS(status) == kExitFailed) return "failed";
        // Reached when the test left by a call such as `exit(0)`, before the runner's own code was
        // set.
        return fmt::format("ended early with status {}", WEXITSTATUS(status));
    }

    static void show(const Child& child, const std::string& outcome) {
        std::ostringstream output;
        output << std::ifstream(child.folder / "output").rdbuf();
        fmt::print("---- {} {}\n{}", child.name, outcome, output.str());
    }

    Options options_;
    fs::path scratch_;
    sigset_t childEnded_;
    std::map<pid_t, Child> running_;
    // Kept by name and outside `Child`, since each run has a new `Child`.
    std::map<std::string, int> leakCheckRetries_;
    int started_ = 0;
    int passed_ = 0;
    int skipped_ = 0;
    int runAgain_ = 0;
    std::vector<std::string> failed_;
};

// Without forking, the tests run one after another in this process and share its statics and one
// folder, with GoogleTest's own printer and no time limit. Listing takes this way too, since it
// runs no test.
bool runTests(const std::string& program, const Options& options, const fs::path& scratch) {
    if (!options.fork || GTEST_FLAG_GET(list_tests)) {
        enterTempDir(scratch);
        return RUN_ALL_TESTS() == 0;
    }
    return Runner(options, scratch).run(program, selectedTests());
}

}  // namespace
}  // namespace quorin::test

// Engine statics live until the process ends, so the leaks are looked for when each test ends instead.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:leak_check_at_exit=0";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// Gives 0 if no test failed, 1 if one did, and 2 if the options or the temporary folder kept the
// tests from starting.
int main(int argc, char** argv) {
    using namespace quorin::test;

    testing::InitGoogleMock(&argc, argv);
    const auto options = readOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    prepareEnvironment();

    std::string scratch = fs::temp_directory_path() / "quorin-test-XXXXXX";
    // `mkdtemp` writes the final name over the X's, so `scratch` holds the real path from here on.
    if (!mkdtemp(scratch.data())) {
        std::perror("cannot make a temporary folder");
        return 2;
    }
    const bool passed = runTests(fs::path(argv[0]).filename(), *options, scratch);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return passed ? 0 : 1;
}
