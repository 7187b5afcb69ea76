#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/SqlDatabase.h"
#include "runtime/Object.h"

namespace quorin {

/// The encrypted key-value table in which `SaveLogic` keeps the versioned records of a player who is logged
/// in. There is one file for each user name; the roles of an account share it, each under its own prefix.
/// Nothing here throws: failures are logged.
class ZSql : public Object {
public:
    /// A statement whose ":name"s take the members of `parameters`.
    struct SqlStream {
        std::weak_ptr<SqlDatabase> connection;
        std::string text;
        Value parameters = Value::record();
    };

    static Ref<ZSql> instance;
    static Ref<ZSql> getInstance();

    void construct();

    /// Opens the user's database and plugs it into `SaveLogic`, which keeps to its local store if that fails.
    void init(std::string_view un, std::string_view key);
    void close();
    /// Deletes the database. Until the next `init`, nothing is read or written.
    void removeDB();

    // The rows of the current role.
    void save(std::string_view key, const Value& val);
    /// Null when there is none.
    Value read(std::string_view key);
    void remove(std::string_view key);
    /// Holds the writes from here to `commitWrites` in one transaction, which a kill undoes whole.
    void beginWrites();
    void commitWrites();

    SqlStream getSqlStream() const;
    std::optional<SqlResult> commit(const SqlStream& sqlStream) const;
    std::optional<SqlResult> execSql(std::string_view sql) const;

    std::string dbPath;

private:
    std::optional<SqlResult> runOnRow(std::string_view sql, std::string_view key,
                                      const Value& val = {}) const;
    void saveCommand(std::string_view parameter);
    void readCommand(std::string_view parameter, const MaybeText& peer);

    std::shared_ptr<SqlDatabase> connection_;
    std::optional<File> file_;
    bool isInTransaction_ = false;
};

}  // namespace quorin
