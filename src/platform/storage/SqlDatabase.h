#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/File.h"
#include "runtime/Value.h"

struct sqlite3;

namespace quorin {

struct SqlResult {
    /// A record for each row, by column name.
    std::vector<Value> rows;
    int rowsAffected = 0;
    int64_t lastInsertRowId = 0;
};

/// An open SQL database whose whole file is encrypted. Statements run to their end before the call returns,
/// and what one has committed survives a kill. Every failure throws. Destroying it closes it.
class SqlDatabase {
public:
    /// Creates the file and its folders when missing. The key is any bytes, used without slow stretching.
    /// Throws for a file that does not open under it, and leaves that file alone.
    SqlDatabase(const File& file, std::string_view key);

    /// Runs one statement. Each ":name" in it takes the member "name" of the record `parameters`. Null,
    /// numbers and texts are stored as SQL's own; anything else as a blob that reads back as an equal value.
    SqlResult execute(std::string_view sql, const Value& parameters = {});

    /// Deletes a closed database with its journal.
    static void remove(const File& file);

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
};

}  // namespace quorin
