/*
 * Checks that the encrypted database behind SaveLogic keeps each role's records through restarts,
 * writes cut short, logout and the end of the game. enter() opens a user's database and selects
 * the role, saveToSql() and readFromSql() go through it, and relaunch() closes everything so that
 * the next enter() has to read from disk. Two tests fork a child that is killed in the middle of
 * its work, and the parent then opens what the child left. When the database cannot be used, the
 * records go to the local store instead.
 */
#include "logic/storage/ZSql.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "platform/storage/LocalStore.h"
#include "platform/time/EventLoop.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Cipher.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

class ZSqlTest : public test::EngineTest {
protected:
    // Both the user and the role must be set before anything is saved: the user decides on the
    // file and its key, the role on the prefix of each row. For "ann" and "1" the local store's
    // key is ann_1, and the record prop lies in row 1_sv_prop.
    Ref<SaveLogic> enter(const std::string& user, const std::string& role) {
        sql->init(user, Util::getPWKey(user));
        SaveLogic::getInstance()->updateKey(user + "_" + role);
        Util::setRoleId(role);
        return SaveLogic::getInstance();
    }
    void relaunch() {
        SaveLogic::getInstance()->dispose();
        sql->close();
        LocalStore::closeAll();
    }

    Ref<ZSql> sql = ZSql::getInstance();
};

TEST_F(ZSqlTest, RolesComeBackApartAfterARestartFromAnEncryptedFile) {
    // The note holds a quote and an SQL statement, so it comes back unchanged only if values are
    // stored as data and not as part of the statement.
    const std::string bag = R"({"items":[1,"剑",null,true],"note":"'); DROP TABLE keyvalue; --"})";
    enter("ann", "1")->saveToSql("prop", "replaced");
    enter("ann", "2")->saveToSql("prop", "second");
    enter("ann", "1")->saveToSql("prop", json::parse(bag));
    relaunch();

    // The raw file must show neither SQLite's header nor the table's name nor a saved text.
    const std::string stored = File(sql->dbPath).read();
    for (const char* plain : {"SQLite format", "keyvalue", "second"})
        EXPECT_EQ(stored.find(plain), std::string::npos);

    EXPECT_EQ(json::stringify(enter("ann", "1")->readFromSql("prop")), bag);
    EXPECT_EQ(enter("ann", "2")->readFromSql("prop"), "second");
    // The row still has id 1 although the record was saved twice, so the second save updated it
    // instead of adding another.
    EXPECT_EQ(json::stringify(sql->execSql("SELECT id FROM keyvalue WHERE key = '1_sv_prop'")->rows),
              R"([{"id":1}])");
    SaveLogic::getInstance()->saveToSql("prop", nullptr);
    EXPECT_TRUE(sql->read("sv_prop").isNull());

    // The user's name holds a path, yet the file must lie directly in the cache directory.
    EXPECT_TRUE(enter("../bob", "1")->readFromSql("prop").isNull());
    EXPECT_EQ(File(sql->dbPath).parent(), File(Util::tmpDirectoryPath));
}

TEST_F(ZSqlTest, AWriteCutShortLeavesThePreviousContent) {
    enter("ann", "1")->saveToSql("prop", "previous");
    // Everything is closed before the fork, because an open SQLite connection must not be carried
    // into a child process.
    relaunch();

    // The file size limit kills the child in the middle of its write.
    const pid_t child = fork();
    if (child == 0) {
        const auto store = enter("ann", "1");
        // The limit is a tenth of the text to be written. It is set after enter(), so that opening
        // the database is not what hits it.
        const rlimit size{100'000, 100'000};
        setrlimit(RLIMIT_FSIZE, &size);
        // The signal for the exceeded limit is turned into SIGKILL, which ends the child without
        // any cleanup. If the write went through, _exit(0) would end it normally and the parent's
        // assertion would fail.
        signal(SIGXFSZ, [](int) { raise(SIGKILL); });
        store->saveToSql("prop", std::string(1'000'000, 'x'));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(enter("ann", "1")->readFromSql("prop"), "previous");
}

TEST_F(ZSqlTest, APurchaseCutShortKeepsNeitherItsPaymentNorItsItem) {
    const pid_t child = fork();
    if (child == 0) {
        const auto store = enter("ann", "1");
        const auto role = RoleInfo::getInstance();
        role->prop = json::parse(R"({"ore": {"money": 10}})");
        role->setValue(json::parse(R"({"gold": 1000})"));
        role->setItem(Value::list());
        // These two saves put the state before the purchase, 1000 gold and no items, on disk. The
        // parent expects exactly this state later.
        role->saveRoleInfo(0);
        role->saveProp(0);
        // Dies as the purchase's second record is about to be written, the first one being done.
        const Function save = store->sqlSave;
        // The wrapper lets the first write pass and dies on the second. The count lives in the
        // lambda's own capture, hence mutable.
        store->sqlSave = [save, writes = 0](const std::string& name, const Value& record) mutable {
            if (++writes == 2) raise(SIGKILL);
            save(name, record);
        };
        role->buyItem("ore", 1);
        advance(RoleInfo::kSaveDelayMs + 1);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto store = enter("ann", "1");
    // Gold below 1000 would mean that the payment was kept without the item.
    EXPECT_EQ(store->readFromSql(RoleInfo::saveKey.view())["gold"], 1000);
    EXPECT_EQ(json::stringify(store->readFromSql(RoleInfo::propKey.view())), "[]");
}

TEST_F(ZSqlTest, ADatabaseThatCannotBeUsedLeavesTheRecordsToTheLocalStore) {
    enter("ann", "1");
    // An index of the table's name lets the file open, but not the table be made.
    sql->execSql("ALTER TABLE keyvalue RENAME TO other");
    // SQLite keeps tables and indexes under one set of names, so after the rename this index
    // blocks the making of a new keyvalue table.
    sql->execSql("CREATE INDEX keyvalue ON other (val)");
    // Bob's file fails in another way: its content is no database at all.
    writeCacheFile("bob.db", std::string(4096, 'x'));

    for (const char* user : {"ann", "bob"}) {
        const auto store = enter(user, "1");
        EXPECT_TRUE(takeError("ZSqlInitErr:"));
        store->saveToSql("mail", user);
        EXPECT_EQ(store->getObjectFromLocal("sv_mail")["data"], user);
    }
}

// A player who backs up the file alone, once the game has ended, has every record in it.
TEST_F(ZSqlTest, LogoutAndTheEndOfTheGameLeaveEveryRowInTheFileAlone) {
    // Copies the main database file without its log, opens the copy and reads the record from it.
    // Problems come back as text, so a failed check tells what was wrong. The path has to be used
    // before init() moves on to the copy.
    const auto fileAlone = [&](const std::string& user) -> std::string {
        if (File(sql->dbPath + "-wal").exists()) return "a log beside the file";
        File(Util::tmpDirectoryPath).child("copy.db").write(File(sql->dbPath).read());
        // The copy is still encrypted with the first user's key, so that key is needed to open it.
        sql->init("copy", Util::getPWKey(user));
        const Value found = sql->read("sv_prop");
        return found ? found["data"].str() : "no row";
    };
    enter("ann", "1")->saveToSql("prop", "before logout");
    // The log must exist before the logout, or its absence afterwards would prove nothing.
    ASSERT_TRUE(File(sql->dbPath + "-wal").exists());
    SaveLogic::getInstance()->logout();
    EXPECT_EQ(fileAlone("ann"), "before logout");

    enter("bob", "1")->saveToSql("prop", "before the end");
    // With a driver that does nothing, run() returns to the test. Bob never logs out, so the end
    // of the loop alone has to bring his row into the file.
    EventLoop::setDriver([] {});
    EventLoop::run();
    EXPECT_EQ(fileAlone("bob"), "before the end");
}

TEST_F(ZSqlTest, AfterRemovalNothingIsKeptOrLogged) {
    enter("ann", "1");
    DebugUDP::getInstance()->runCommend("sqlsave", "k v");
    EXPECT_EQ(sql->read("k"), "v");

    sql->removeDB();
    // A save after the removal is dropped without an error and must not create the file again, as
    // the empty directory shows.
    sql->save("k", "w");
    EXPECT_TRUE(sql->read("k").isNull());
    EXPECT_TRUE(File(Util::tmpDirectoryPath).list().empty());
}

}  // namespace
}  // namespace quorin
