#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Guard.h"
#include "support/runner/Folders.h"

namespace quorin::test {

/// The base of tests that let time pass: virtual time, and the log captured.
///
/// Guards and the event loop swallow errors and only log them, so an error line fails the test unless the
/// test has claimed it with takeError() or said allowErrors().
class GameTest : public testing::Test {
public:
    GameTest();
    ~GameTest() override;

    /// Lets game time pass, with its frames and timers. Pending I/O is waited for and takes no time.
    static void advance(double milliseconds);
    static void advanceFrames(int count = 1);
    /// Delivers posted tasks and pending I/O, and frees what was let go, without letting time pass.
    static void settle();
    /// False if `limitMs` of game time passed first.
    [[nodiscard]] static bool advanceUntil(const std::function<bool()>& done, double limitMs = 60'000);

    /// Every line logged so far, errors too.
    static const std::vector<std::string>& logLines();
    /// How many of them contain `text`.
    static int logged(std::string_view text);
    /// Claims the error lines that contain `text`. False if there was none.
    [[nodiscard]] static bool takeError(std::string_view text);
    /// Claims every error line that is still unclaimed, and gives them.
    static std::vector<std::string> takeErrors();
    /// Errors that contain `text`, past or still to come, do not fail this test.
    static void allowErrors(std::string_view text = "");
    /// Forgets the lines, but not the errors that are unclaimed.
    static void clearLog();

private:
    ReportSink previousSink_;
};

}  // namespace quorin::test
