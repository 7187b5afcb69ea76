/*
 * Checks where trace lines go before, during and after a log file is open. While it is open the
 * file gets every line and the terminal only the errors; otherwise the terminal gets them all.
 */
#include "platform/storage/LogFile.h"

#include <gtest/gtest.h>

#include "platform/storage/File.h"
#include "runtime/Guard.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using LogFileTest = test::GameTest;

TEST_F(LogFileTest, KeepsEveryLineAndTellsTheTerminalOnlyTheErrors) {
    const File folder = File(test::tempDir()).child("state");
    folder.child("ashvale.log").write("the run before\n");

    // Starting moves the log of the run before to ashvale.old.log, so the new one begins empty.
    ASSERT_TRUE(LogFile::start(folder.child("ashvale.log").nativePath()));
    trace("a plain line");
    trace("a tip", Severity::Tip);
    trace("it broke", Severity::Error);
    LogFile::stop();
    // Traced after the stop, so this line is missing from the file and reaches the terminal.
    trace("the terminal again");

    EXPECT_EQ(folder.child("ashvale.log").read(), "a plain line\na tip\nERROR it broke\n");
    EXPECT_EQ(folder.child("ashvale.old.log").read(), "the run before\n");
    EXPECT_EQ(logged("a plain line"), 0);
    EXPECT_EQ(logged("a tip"), 0);
    EXPECT_TRUE(takeError("it broke"));
    EXPECT_EQ(logged("the terminal again"), 1);
}

TEST_F(LogFileTest, WithoutAWritableFileTheTerminalHasEveryLine) {
    const File blocker = File(test::tempDir()).child("blocker");
    blocker.write("a file where a folder should be");

    // A plain file stands where the folder would have to be, so the log can't be created. start
    // reports that by returning false, and tracing goes on.
    EXPECT_FALSE(LogFile::start(blocker.child("ashvale.log").nativePath()));
    trace("still seen");
    EXPECT_EQ(logged("still seen"), 1);
}

}  // namespace
}  // namespace quorin
