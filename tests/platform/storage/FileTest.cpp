/*
 * Checks path joining, file name encoding, file access, whole-file replacement and background work
 * against a real folder. The tests of File work below a "files" folder in the test's temporary
 * directory, which the first write creates. Two of them count the raw directory as well, so that
 * leftovers can't hide behind File::list(). The background test queues its work first and receives
 * the results only once game time is advanced.
 */
#include "platform/storage/File.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/storage/BackgroundIo.h"
#include "platform/storage/SafePath.h"
#include "platform/time/Clock.h"
#include "runtime/Error.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class FileTest : public test::GameTest {
protected:
    const File folder = File(test::tempDir()).child("files");
};

TEST(SafePathTest, JoinStaysInsideTheFolder) {
    // A leading slash does not make a name absolute, and both kinds of slash split it. Empty and
    // "." pieces vanish, while "a..b" and "..." are ordinary names because only a piece that is
    // exactly ".." climbs.
    const std::pair<const char*, const char*> joined[] = {
        {"a.txt", "/d/a.txt"}, {"/etc/passwd", "/d/etc/passwd"}, {"\\res\\表.jobj", "/d/res/表.jobj"},
        {"./a//b/", "/d/a/b"}, {"a..b/...", "/d/a..b/..."},
    };
    for (const auto& [name, path] : joined) EXPECT_EQ(joinSafely("/d/", name), path);

    // "a/.." is refused although it would end inside, and "" and "/./" because they name the
    // folder itself. A zero byte would cut the path short in system calls; the s suffix keeps the
    // bytes after it in the test string.
    for (const std::string& name :
         {".."s, "../x"s, "a/../../x"s, "a\\..\\x"s, "a/.."s, ""s, "/./"s, "a\0b"s}) {
        EXPECT_THROW(joinSafely("/d", name), Error) << name;
    }
    // The try form answers with nothing instead of throwing, here because there is no folder to
    // stay inside.
    EXPECT_FALSE(tryJoinSafely("", "etc/passwd"));

    // Split at "/" alone, a "\" is part of a name, and a ".." piece is still refused.
    EXPECT_EQ(joinSafely("/d", "res/a\\b.zmc", Separators::slash), "/d/res/a\\b.zmc");
    EXPECT_EQ(joinSafely("/d", "..\\x", Separators::slash), "/d/..\\x");
    for (const char* name : {"a/../../x", "/..", "a/\\/.."}) {
        EXPECT_THROW(joinSafely("/d", name, Separators::slash), Error) << name;
    }
}

TEST_F(FileTest, AnyTypedNameBecomesOneFileOfItsOwn) {
    for (const char* ordinary : {"gameSave_3_3", "玩家 一", "a.b@c.d"})
        EXPECT_EQ(encodeFileName(ordinary), ordinary);

    // These names would leave the folder, clash or fail if used as they are. "a/b" and "a%2Fb"
    // differ only if the percent sign is encoded too, and the 300 and 301 slashes exceed the usual
    // 255-byte limit on file names, so they have to be shortened and still differ.
    const std::vector<std::string> names = {"",
                                            "%",
                                            ".",
                                            "..",
                                            "../x",
                                            "a/b",
                                            "a%2Fb",
                                            "a\\b",
                                            "a\0"s,
                                            "a",
                                            ".draft-1",
                                            std::string(300, '/'),
                                            std::string(301, '/')};
    for (const std::string& name : names) folder.child(encodeFileName(name) + ".db").write(name);
    // Equal counts mean that no two names share a file.
    EXPECT_EQ(folder.list().size(), names.size());
    for (const File& file : folder.list()) EXPECT_FALSE(file.isDirectory());
}

TEST_F(FileTest, WritesListsAndDeletes) {
    const File file = folder.child("deep/down/b.bin");
    EXPECT_FALSE(file.readIfExists());
    file.write("a longer first content");
    // The shorter content replaces the longer one completely, zero byte included.
    file.write("x\0y"s);
    file.parent().child("a.bin").write("");

    EXPECT_EQ(File(file.url()).read(), "x\0y"s);
    EXPECT_EQ(file.size(), 3u);
    // The date is in milliseconds; a minute of slack allows for a slow run.
    EXPECT_NEAR(file.modificationDate(), std::time(nullptr) * 1000.0, 60'000);
    // An empty file gives an empty string, a missing one gives nothing.
    EXPECT_EQ(file.parent().child("a.bin").readIfExists(), "");
    // The list is sorted: a.bin comes first though it was written last.
    EXPECT_THAT(file.parent().list(), ElementsAre(file.parent().child("a.bin"), file));

    folder.remove();
    // Removing what is already gone is no error, and a missing folder lists as empty.
    folder.remove();
    EXPECT_FALSE(folder.exists());
    EXPECT_TRUE(folder.list().empty());
}

TEST_F(FileTest, FailuresNameThePathAndLeaveNothingBehind) {
    folder.child("folder/file").write("kept");
    // Opening a pipe that has no writer would normally block, so read has to refuse it without
    // hanging.
    mkfifo(folder.child("pipe").nativePath().c_str(), 0600);

    for (const char* name : {"missing", "folder", "pipe"}) {
        EXPECT_THAT([&] { folder.child(name).read(); }, ThrowsMessage<Error>(HasSubstr(name)));
    }
    EXPECT_THROW(folder.child("folder").write("x"), Error);
    EXPECT_THROW(folder.child("folder/file/below").write("x"), Error);
    EXPECT_EQ(folder.child("folder/file").read(), "kept");
    // Only "folder" and "pipe" may be there, with no remains of the failed writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.nativePath()), {}), 2);
}

TEST_F(FileTest, RivalWritersAndKillsLeaveOneWholeContent) {
    const File file = folder.child("save");
    const std::string contents[] = {std::string(900'000, 'a'), std::string(500'000, 'b')};
    // The file exists before the first round, so there is something to read even if both writers
    // die early.
    file.write(contents[0]);

    for (int round = 0; round < 20; ++round) {
        std::vector<pid_t> writers;
        for (const std::string& content : contents) {
            writers.push_back(fork());
            ASSERT_GE(writers.back(), 0);
            while (writers.back() == 0) file.write(content, File::Survives::Kill);
        }
        // The pause grows from 2 to 7.7 milliseconds, so the kills land at different moments of a
        // write.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 300 * round));
        for (const pid_t writer : writers) kill(writer, SIGKILL);
        // Waits until both writers are really gone; one still alive could change the file during
        // the checks.
        for (const pid_t writer : writers) waitpid(writer, nullptr, 0);

        const std::string left = file.read();
        // The contents differ in both letter and length, so a cut or mixed file matches neither.
        ASSERT_TRUE(left == contents[0] || left == contents[1]) << left.size() << " bytes";
        ASSERT_THAT(folder.list(), ElementsAre(file));
    }
    file.write("short");
    EXPECT_EQ(file.read(), "short");
    // After one more write the raw directory holds just the file, so nothing from the killed
    // writers has piled up.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.nativePath()), {}), 1);
}

TEST_F(FileTest, BackgroundWorkCompletesInOrderOnTheGameThreadInNoGameTime) {
    std::vector<std::string> results;
    // Remembers the thread and game time at which the work was queued; each callback has to see
    // the same ones.
    const auto note = [&, thread = std::this_thread::get_id(),
                       start = Clock::now()](BackgroundIo::Result& result) {
        EXPECT_EQ(std::this_thread::get_id(), thread);
        EXPECT_EQ(Clock::now(), start);
        results.push_back(result.ok() ? "ok " + result.bytes : "failed");
    };
    BackgroundIo::write(folder.child("a"), "content", File::Survives::PowerCut, note);
    const auto cancelled = BackgroundIo::read(folder.child("a"), note);
    BackgroundIo::read(folder.child("missing"), note);
    BackgroundIo::read(folder.child("a"), note);
    // The same answers where a missing file is an ordinary one.
    BackgroundIo::readIfExists(folder.child("missing"), note);
    BackgroundIo::readIfExists(folder.child("a"), note);
    // The read is withdrawn after the others were queued behind it; its callback stays silent and
    // the rest keep their order.
    BackgroundIo::cancel(cancelled);
    EXPECT_TRUE(results.empty());

    advance(100);
    // Six requests less the cancelled one leave five results. A write brings no bytes, hence the
    // bare "ok ".
    EXPECT_THAT(results, ElementsAre("ok ", "failed", "ok content", "failed", "ok content"));
}

}  // namespace
}  // namespace quorin
