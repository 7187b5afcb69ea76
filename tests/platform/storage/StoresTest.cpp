/*
 * Checks the three stores that keep data on disk: named local stores, sealed secrets and an
 * encrypted SQL database. Most tests write through a store, close or damage what lies on disk, and
 * then open it again to see what survived. LocalStore keeps open stores in memory, so closeAll has
 * to come before a test can see what was really saved. The files are also read directly, to make
 * sure that secret text doesn't appear in them.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/storage/Folders.h"
#include "platform/storage/LocalStore.h"
#include "platform/storage/SecretStore.h"
#include "platform/storage/SqlDatabase.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

class StoresTest : public test::GameTest {
protected:
    const File databaseFile = File(test::tempDir()).child("data/user.db");
    const char* const createTable = "CREATE TABLE t (id INTEGER PRIMARY KEY, key TEXT UNIQUE, val TEXT)";
    const char* const insertRow = "INSERT INTO t (key, val) VALUES (:key, :val)";
};

TEST_F(StoresTest, LocalStoreIsSharedByNameAndKeepsOnlyWhatWasFlushed) {
    const auto store = LocalStore::open("../gameSave");
    store->set("role", Value::record({{"name", "灰"}, {"bag", Value::list({1, true})}}));
    store->flush();
    // Opening the name again gives the same store, and get hands out the stored record itself, so
    // this change is part of the next flush.
    LocalStore::open("../gameSave")->get("role").set("level", 2);
    store->flush();
    store->set("unflushed", 1);
    // The "../" is part of the name and is not dropped, so "gameSave" is a different store.
    EXPECT_TRUE(LocalStore::open("gameSave")->get("role").isUndefined());

    // Closing does not flush, so "unflushed" is lost.
    LocalStore::closeAll();
    const auto reopened = LocalStore::open("../gameSave");
    EXPECT_EQ(reopened->get("role")["level"].toInt(), 2);
    EXPECT_TRUE(reopened->get("role")["bag"][1].same(true));
    EXPECT_TRUE(reopened->get("unflushed").isUndefined());
}

TEST_F(StoresTest, DamagedLocalStoreIsSetAsideAndFailedFlushCanBeRepeated) {
    const File file = LocalStore::open("save")->file();
    file.write("\x0a\x0b\x01 cut short");
    // Forgets the open store, so the next open has to read the broken bytes.
    LocalStore::closeAll();
    const auto store = LocalStore::open("save");
    EXPECT_TRUE(takeError("damaged"));
    EXPECT_EQ(store->data().size(), 0);
    EXPECT_EQ(File(file.nativePath() + ".damaged").read(), "\x0a\x0b\x01 cut short");

    store->set("gold", 5);
    // Turns the store's path into a folder, which makes the flush fail. That works because the
    // damaged file was moved away.
    file.child("in the way").write("");
    EXPECT_THROW(store->flush(), Error);
    file.remove();
    // The failed flush still counts the data as unsaved, so the second one writes it.
    store->flush();
    LocalStore::closeAll();
    EXPECT_EQ(LocalStore::open("save")->get("gold").toInt(), 5);
}

TEST_F(StoresTest, SecretsAreSealedUnderTheirOwnName) {
    EXPECT_FALSE(SecretStore::get("userInfo"));
    SecretStore::set("userInfo", "open sesame");
    SecretStore::set("empty", "");
    EXPECT_EQ(SecretStore::get("userInfo"), "open sesame");
    // An empty secret is not the same as none.
    EXPECT_EQ(SecretStore::get("empty"), "");

    const File folder = File(Folders::storage()).child("secrets");
    const std::string sealed = folder.child("userInfo").read();
    EXPECT_THAT(sealed, Not(HasSubstr("sesame")));
    // The same sealed bytes under another name don't open, so one secret can't stand in for
    // another. Like the cut one, it reads as missing and does not throw.
    folder.child("copied").write(sealed);
    folder.child("cut").write(sealed.substr(0, 10));
    SecretStore::remove("userInfo");
    for (const char* name : {"copied", "cut", "userInfo"}) EXPECT_FALSE(SecretStore::get(name)) << name;
}

TEST_F(StoresTest, SqlKeepsValuesAndTreatsParametersAsData) {
    SqlDatabase database(databaseFile, "sixteen letters!");
    database.execute(createTable);
    // Holds a quote, a second statement and a zero byte. Passed as a parameter it is only data,
    // and it has to come back at its full length.
    const std::string key = "x'); DROP TABLE t; --\0!"s;
    const Value record = Value::record({{"data", Value::list({1.5, "二", false, nullptr})}});
    EXPECT_EQ(database.execute(insertRow, Value::record({{"key", key}, {"val", record}})).rowsAffected, 1);
    EXPECT_EQ(database.execute(insertRow, Value::record({{"key", "b"}, {"val", ""}})).lastInsertRowId, 2);

    const SqlResult found = database.execute("SELECT * FROM t ORDER BY id;");
    ASSERT_EQ(found.rows.size(), 2u);
    EXPECT_EQ(found.rowsAffected, 0);
    EXPECT_TRUE(found.rows[0]["id"].same(1));
    EXPECT_EQ(found.rows[0]["key"].str(), key);
    // A record stored in a text column comes back as a record; null shows as the nothing after the
    // last comma.
    EXPECT_EQ(found.rows[0]["val"]["data"].toText(), "1.5,二,false,");
    EXPECT_TRUE(found.rows[1]["val"].same(""));

    // The key is already taken. The next call leaves out a parameter, which throws instead of
    // storing null.
    EXPECT_THROW(database.execute(insertRow, Value::record({{"key", "b"}, {"val", 1}})), Error);
    EXPECT_THROW(database.execute(insertRow, Value::record({{"key", "c"}})), Error);
    // Refused are an empty text, a misspelt one, a parameter without a name and a second statement
    // after the first; the single semicolon at the end of the query above is fine.
    for (const char* sql : {"", "SELEKT", "SELECT ?", "SELECT 1; DROP TABLE t"}) {
        EXPECT_THROW(database.execute(sql), Error) << sql;
    }
}

TEST_F(StoresTest, ADatabaseAndItsFolderAreTheOwnersAlone) {
    const auto rights = [](const File& file) {
        struct stat status {};
        EXPECT_EQ(stat(file.nativePath().c_str(), &status), 0) << file.nativePath();
        return status.st_mode & 0777;
    };
    {
        SqlDatabase database(databaseFile, "right");
        database.execute(createTable);
        EXPECT_EQ(rights(databaseFile), 0600u);
        // The log is there only while the database is open, so its rights are checked inside this
        // block.
        EXPECT_EQ(rights(File(databaseFile.nativePath() + "-wal")), 0600u) << "its log";
        EXPECT_EQ(rights(databaseFile.parent()), 0700u);
    }
    // One that an older build left open to everyone is closed.
    chmod(databaseFile.nativePath().c_str(), 0644);
    chmod(databaseFile.parent().nativePath().c_str(), 0755);
    SqlDatabase database(databaseFile, "right");
    EXPECT_EQ(rights(databaseFile), 0600u);
    EXPECT_EQ(rights(databaseFile.parent()), 0700u);
    EXPECT_TRUE(database.execute("SELECT * FROM t").rows.empty());
}

TEST_F(StoresTest, SqlCommitSurvivesAKillAndOpensOnlyUnderItsKey) {
    const pid_t writer = fork();
    if (writer == 0) {
        SqlDatabase database(databaseFile, "right");
        database.execute(createTable);
        database.execute(insertRow, Value::record({{"key", "treasure"}, {"val", "hoard"}}));
        // The child dies at once, without closing the database or returning to the test. The row
        // may then exist only in the log beside the database file.
        raise(SIGKILL);
    }
    waitpid(writer, nullptr, 0);
    // Looks into every file left behind, the log included; none may show the key in plain text.
    for (const File& file : databaseFile.parent().list())
        EXPECT_THAT(file.read(), Not(HasSubstr("treasure")));

    EXPECT_THROW(SqlDatabase(databaseFile, "wrong"), Error);
    // Opening with the right key recovers the committed row from what the kill left.
    EXPECT_EQ(SqlDatabase(databaseFile, "right").execute("SELECT val FROM t").rows.at(0)["val"].str(),
              "hoard");
    // Closing the database moves the log's content into the main file, so that file is searched
    // once more.
    EXPECT_THAT(databaseFile.read(), Not(HasSubstr("treasure")));

    SqlDatabase::remove(databaseFile);
    // Removing a database takes its companion files along.
    EXPECT_TRUE(databaseFile.parent().list().empty());
}

}  // namespace
}  // namespace quorin
