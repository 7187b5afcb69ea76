/*
 * Loads settings from a file and a command line and checks which one wins, how mistakes are
 * reported and which folders result. The tests share Settings::current(), which load fills in as
 * the program's start would. load returns an exit code when the program should end and nothing
 * when it should go on.
 */
#include "platform/storage/Settings.h"

#include <gmock/gmock.h>

#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "runtime/Error.h"
#include "support/runner/Folders.h"

namespace quorin {
namespace {

// Puts the program's name in front, as argv has it, so the tests list only the options.
std::optional<int> load(std::vector<const char*> words) {
    words.insert(words.begin(), "ashvale");
    return Settings::current().load(static_cast<int>(words.size()), words.data());
}

TEST(SettingsTest, CommandLineOverridesFileOverridesDefaults) {
    // Mixes both kinds of line end, a comment and an empty line, none of which may disturb the
    // values.
    File(Folders::settingsFile())
        .write(
            "# mine\r\ndevice = iphone\r\nseed = 7\n\nconnect-to = a.example=[::1]:80\n"
            "password-numbers = 9, 8, 7, 6\n");
    ASSERT_FALSE(
        load({"--device", "android", "--connect-to=b.example=127.0.0.1:8080", "--connect-to", "c=d:1"}));

    const Settings& settings = Settings::current();
    EXPECT_EQ(settings.osName(), "linux");
    EXPECT_EQ(settings.seed, 7u);
    // The second of the four password numbers.
    EXPECT_EQ(settings.password.oddBase, 8);
    EXPECT_EQ(settings.defKey, Settings().defKey);
    // Connections add up instead of overriding: the file's one comes first, then the two from the
    // command line, given with "=" and as a separate word.
    ASSERT_EQ(settings.connectTo.size(), 3u);
    // The port follows the last colon, so the colons inside the brackets stay part of the address.
    EXPECT_EQ(settings.connectTo[0].address, "[::1]");
    EXPECT_EQ(settings.connectTo[1].host, "b.example");
    EXPECT_EQ(settings.connectTo[1].port, 8080);
}

TEST(SettingsTest, MistakesEndTheProgramOrNameTheirLine) {
    // The seed may be neither negative nor followed by other characters, port 0 and an empty
    // address are refused, and four password numbers are needed.
    for (const char* word : {"--device=toaster", "--seed=-1", "--seed=1x", "--connect-to=host",
                             "--connect-to=a=b:0", "--connect-to=a=:80", "--def-key=short",
                             "--password-numbers=1,2,3", "--nonsense", "--settings=/no/such/file"}) {
        EXPECT_EQ(load({word}), 2) << word;
    }
    EXPECT_EQ(load({"--help"}), 0);

    const File file = File(test::tempDir()).child("bad.conf");
    file.write("seed = 1\ncolour = red\n");
    // Reading a file directly throws with its name and line. A fresh Settings keeps the shared one
    // out of it.
    EXPECT_THAT(
        [&] { Settings().readFile(file.nativePath()); },
        testing::ThrowsMessage<Error>(testing::HasSubstr("bad.conf:2: there is no setting \"colour\"")));
}

TEST(SettingsTest, DataDirHoldsEverythingWritable) {
    EXPECT_EQ(Folders::storage(), test::tempDir() + "/xdg-data/ashvale/storage");
    EXPECT_EQ(Folders::cache(), test::tempDir() + "/xdg-cache/ashvale/cache");
    EXPECT_EQ(Folders::application(), test::buildDir() + "/bin");

    // With one data folder given, storage and cache both move below it, and the "." and the last
    // slash drop out of the path.
    ASSERT_FALSE(load({"--data-dir", "/games/./one/"}));
    EXPECT_EQ(Folders::storage(), "/games/one/storage");
    EXPECT_EQ(Folders::cache(), "/games/one/cache");
}

}  // namespace
}  // namespace quorin
