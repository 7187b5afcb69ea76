#include "platform/storage/SqlDatabase.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "platform/storage/Sodium.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"

namespace quorin {
namespace {

/// How long to wait for another process that is writing to the same file.
constexpr int kBusyTimeoutMs = 1000;
// 2 to the 53rd. Up to here a double holds every whole number exactly, so turning one into a
// 64-bit integer loses nothing.
constexpr double kLargestExactWhole = 9007199254740992.0;

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

void check(sqlite3* connection, int outcome) {
    if (outcome != SQLITE_OK) fail("SQL: {}", sqlite3_errmsg(connection));
}

Statement prepare(sqlite3* connection, std::string_view sql) {
    sqlite3_stmt* prepared = nullptr;
    const char* rest = nullptr;
    check(connection,
          sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &prepared, &rest));
    Statement statement(prepared, sqlite3_finalize);
    // The tail behind the first statement must be blank: "SELECT 1; SELECT 2" leaves " SELECT 2"
    // and is refused. Empty text yields no statement at all and is refused too.
    if (!statement || !text::trimmedView(sql.substr(rest - sql.data())).empty()) {
        fail("SQL: exactly one statement is expected");
    }
    return statement;
}

int bindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (value.isAbsent()) return sqlite3_bind_null(statement, index);
    if (value.isNumber()) {
        const double number = value.toNumber();
        // 3.0 is stored as the integer 3 and 2.5 as a real. NaN and the infinities fail the first
        // comparison, so they do not reach toInt64.
        const bool isWhole = std::abs(number) <= kLargestExactWhole && number == std::trunc(number);
        return isWhole ? sqlite3_bind_int64(statement, index, toInt64(number))
                       : sqlite3_bind_double(statement, index, number);
    }
    if (value.isText()) {
        const std::string characters = value.toText();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because this local string is gone before
        // the statement is stepped.
        return sqlite3_bind_text64(statement, index, characters.data(), characters.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    const std::string encoded = amf3::encode(value);
    return sqlite3_bind_blob64(statement, index, encoded.data(), encoded.size(), SQLITE_TRANSIENT);
}

void bindParameters(sqlite3_stmt* statement, const Value& parameters) {
    for (int index = 1; index <= sqlite3_bind_parameter_count(statement); ++index) {
        const char* const marked = sqlite3_bind_parameter_name(statement, index);
        if (!marked) fail("SQL: parameter {} has no name", index);
        // SQLite's name includes the mark, so ":id" looks up the member "id". Members that no
        // parameter names are ignored.
        const std::string_view name = marked + 1;
        if (!parameters.has(name)) fail("SQL: no value is given for {}", marked);
        check(sqlite3_db_handle(statement), bindValue(statement, index, parameters[name]));
    }
}

Value readColumn(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL) return nullptr;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(statement, column);

    const auto* const start = static_cast<const char*>(sqlite3_column_blob(statement, column));
    // SQLite gives a null pointer for an empty blob, hence the empty literal. The length is asked
    // for after the pointer, as SQLite advises.
    const std::string_view bytes(start ? start : "", sqlite3_column_bytes(statement, column));
    return type == SQLITE_TEXT ? Value(bytes) : amf3::decode(bytes);
}

Value readRow(sqlite3_stmt* statement) {
    const Value row = Value::record();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        row.set(sqlite3_column_name(statement, column), readColumn(statement, column));
    }
    return row;
}

/// Takes the group's and others' rights away from a file or folder that is there.
void closeToOthers(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode) || (status.st_mode & 077) == 0) return;
    // Keeps only the owner's bits: 0644 becomes 0600 and 0755 becomes 0700.
    if (chmod(path.c_str(), status.st_mode & 0700) != 0) fail("{} cannot be closed to other users", path);
}

/// A player's database, its logs and its folder are the owner's alone. The logs that the database makes
/// take the rights of its file.
void makePrivate(const File& file) {
    file.parent().createDirectory();
    closeToOthers(file.parent().nativePath());
    const std::string path = file.nativePath();
    // Creating the file before SQLite does gives it owner-only rights from the start. The mode has
    // no effect on a file that exists already; the loop below closes that one.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) fail("{} cannot be opened", path);
    ::close(descriptor);
    for (const char* suffix : {"", "-wal", "-shm"}) closeToOthers(path + suffix);
}

}  // namespace

SqlDatabase::SqlDatabase(const File& file, std::string_view key) : connection_(nullptr, sqlite3_close) {
    if (key.empty()) fail("SQL: the key is empty");
    makePrivate(file);

    sqlite3* opened = nullptr;
    const int outcome = sqlite3_open_v2(file.nativePath().c_str(), &opened,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a connection even when opening fails. Owning it before the check
    // gets it closed when check throws.
    connection_.reset(opened);
    check(opened, outcome);
    sqlite3_busy_timeout(opened, kBusyTimeoutMs);

    // The raw form takes exactly 32 bytes, and skips a derivation that would freeze the game at each login.
    execute(fmt::format("PRAGMA key = \"x'{}'\"", sodium::toHex(sodium::hash(key))));
    // Has to come after the key and before the first read. A file written with another page size
    // fails at that read.
    execute("PRAGMA cipher_page_size = 1024");
    // A wrong key shows only at the first read.
    execute("SELECT count(*) FROM sqlite_master");
    // With a write-ahead log a save need not wait for the disk, and even a power cut leaves a sound file.
    execute("PRAGMA journal_mode = WAL");
    execute("PRAGMA synchronous = NORMAL");
}

SqlResult SqlDatabase::execute(std::string_view sql, const Value& parameters) {
    sqlite3* const connection = connection_.get();
    const Statement statement = prepare(connection, sql);
    bindParameters(statement.get(), parameters);

    SqlResult result;
    // The difference of two totals is 0 for a SELECT, where sqlite3_changes would repeat an
    // earlier statement's count. Rows changed by triggers are counted too.
    const int changesBefore = sqlite3_total_changes(connection);
    int outcome = SQLITE_OK;
    while ((outcome = sqlite3_step(statement.get())) == SQLITE_ROW)
        result.rows.push_back(readRow(statement.get()));
    if (outcome != SQLITE_DONE) check(connection, outcome);

    result.rowsAffected = sqlite3_total_changes(connection) - changesBefore;
    // Still names the connection's previous insert when this statement inserted nothing.
    result.lastInsertRowId = sqlite3_last_insert_rowid(connection);
    return result;
}

void SqlDatabase::remove(const File& file) {
    // The logs go first, so that a removal cut short leaves no log behind to meet a new database
    // of the same name.
    for (const char* suffix : {"-wal", "-shm", ""}) File(file.nativePath() + suffix).remove();
}

}  // namespace quorin
