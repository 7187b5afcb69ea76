/*
 * Keeps key-value rows in an encrypted SQLite file and lends its operations to `SaveLogic` as
 * hooks. `init` opens the file and plugs the hooks in. From then on a save, read or remove passes
 * through `runOnRow`, which adds the role's prefix, then `commit` and `run`, where an error is
 * logged and becomes an empty result. `connection_` and `file_` decide whether a statement can
 * run, and `isInTransaction_` pairs `beginWrites` with `commitWrites`.
 */
#include "logic/storage/ZSql.h"

#include <utility>

#include "game/debug/DebugUDP.h"
#include "platform/storage/SafePath.h"
#include "platform/time/EventLoop.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr size_t kKeySize = 16;
/// Existing databases open only under this letter.
constexpr char kKeyFill = 'q';

// Gives exactly `kKeySize` bytes: "abc" is followed by thirteen fill letters, and of a twenty-byte
// password the first sixteen count.
std::string databaseKey(std::string_view password) {
    std::string key(password);
    key.resize(kKeySize, kKeyFill);
    return key;
}

std::optional<SqlResult> run(const ZSql::SqlStream& statement, std::string_view errorLabel) {
    std::optional<SqlResult> result;
    guard(errorLabel, [&] {
        // The lock keeps the database open until the statement is done. A statement made before
        // `close` finds nothing to lock afterwards and fails here.
        const auto connection = statement.connection.lock();
        if (!connection) fail("the database is closed");
        result = connection->execute(statement.text, statement.parameters);
    });
    return result;
}

}  // namespace

Ref<ZSql> ZSql::instance;

Ref<ZSql> ZSql::getInstance() {
    if (!instance) instance = make<ZSql>();
    return instance;
}

void ZSql::construct() {
    DebugUDP::addCommend("sqlsave", bind(&ZSql::saveCommand), "sql保存测试");
    DebugUDP::addCommend("sqlread", bind(&ZSql::readCommand), "sql读取测试");
    DebugUDP::addCommend("sqlremove", bind(&ZSql::remove), "sql删除");
    // A database that is not closed leaves what it wrote in its log beside the file, where a copy of the
    // file alone would miss it. Closing folds the log into the file.
    EventLoop::atEnd([] {
        if (instance) instance->close();
    });
}

void ZSql::init(std::string_view un, std::string_view key) {
    const bool isOpen = guard("ZSqlInitErr:", [&] {
        const auto store = SaveLogic::getInstance();
        // Batched writes have to go out while the old hooks and connection still work, so this
        // comes before `unplugSql` and `close`.
        store->flushBatch();
        store->unplugSql();
        close();

        file_ = File(Util::tmpDirectoryPath).child(encodeFileName(un) + ".db");
        dbPath = file_->nativePath();
        Log::debug("数据库位置:" + dbPath, Log::TIP);
        connection_ = std::make_shared<SqlDatabase>(*file_, databaseKey(key));
        // Not through `execSql`, which would hide a failure: without the table every save would be lost.
        connection_->execute(
            "CREATE TABLE IF NOT EXISTS keyvalue (id INTEGER PRIMARY KEY, key TEXT UNIQUE, val TEXT)");

        // Plugged in last, so that a failed open or table creation leaves `SaveLogic` without
        // hooks.
        store->sqlSave = bind(&ZSql::save);
        store->sqlRead = bind(&ZSql::read);
        store->sqlRemove = bind(&ZSql::remove);
        store->sqlBegin = bind(&ZSql::beginWrites);
        store->sqlCommit = bind(&ZSql::commitWrites);
        store->sqlClose = bind(&ZSql::close);
    });
    if (!isOpen) close();
}

void ZSql::close() {
    connection_.reset();
    isInTransaction_ = false;
}

// Closes first, so that the file is not held open while it is deleted. `file_` is emptied even
// when the deletion fails, and from then on `commit` returns an empty result without logging.
void ZSql::removeDB() {
    close();
    if (file_) guardQuietly([&] { SqlDatabase::remove(*file_); });
    file_.reset();
}

// The first save of a key updates 0 rows and so inserts one; the second updates 1 row and stops
// there. A failed update has no result and is not followed by an insert.
void ZSql::save(std::string_view key, const Value& val) {
    const auto updated = runOnRow("UPDATE keyvalue SET val = :val WHERE key = :key", key, val);
    if (updated && updated->rowsAffected == 0)
        runOnRow("INSERT INTO keyvalue (key, val) VALUES (:key, :val)", key, val);
}

Value ZSql::read(std::string_view key) {
    const auto found = runOnRow("SELECT * FROM keyvalue WHERE key = :key", key);
    // A failed query and a missing row both give null. `key` is UNIQUE, so there is at most one
    // row.
    return found && !found->rows.empty() ? found->rows.front()["val"] : nullptr;
}

void ZSql::remove(std::string_view key) {
    runOnRow("DELETE FROM keyvalue WHERE key = :key", key);
}

void ZSql::beginWrites() {
    // SQLite refuses a BEGIN inside a transaction, so a second call does nothing. The flag is set
    // only when BEGIN succeeded.
    if (!isInTransaction_ && connection_) isInTransaction_ = execSql("BEGIN IMMEDIATE").has_value();
}

void ZSql::commitWrites() {
    if (!std::exchange(isInTransaction_, false)) return;
    // A transaction that could not end would hold every later write back.
    if (!execSql("COMMIT")) execSql("ROLLBACK");
}

ZSql::SqlStream ZSql::getSqlStream() const {
    return {connection_, ""};
}

std::optional<SqlResult> ZSql::commit(const SqlStream& sqlStream) const {
    return file_ ? run(sqlStream, "ZAqlcommitErr:") : std::nullopt;
}

std::optional<SqlResult> ZSql::execSql(std::string_view sql) const {
    return run({connection_, std::string(sql)}, "execSqlErr:");
}

std::optional<SqlResult> ZSql::runOnRow(std::string_view sql, std::string_view key, const Value& val) const {
    SqlStream statement = getSqlStream();
    statement.text = sql;
    // With role id 7 the key "gold" becomes "7_gold", which keeps the roles in one file apart.
    statement.parameters.set("key", fmt::format("{}_{}", Util::roleId(), key));
    statement.parameters.set("val", val);
    return commit(statement);
}

void ZSql::saveCommand(std::string_view parameter) {
    save(text::piece(parameter, " ", 0), text::piece(parameter, " ", 1));
}

void ZSql::readCommand(std::string_view parameter, const MaybeText& peer) {
    const Value value = read(parameter);
    DebugUDP::getInstance()->showlog(fmt::format("{}:{}", parameter, value.isText() ? value.view() : "null"),
                                     peer);
}

}  // namespace quorin
