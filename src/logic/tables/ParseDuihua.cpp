/*
 * Writes the rows bottom up, so that the upper of two with the same job and `nid` wins; `nid` 12
 * without a job goes to "talk/0/talk_12.jobj".
 */
#include "logic/tables/ParseDuihua.h"

#include "logic/tables/DerivedFiles.h"

namespace quorin {

using namespace DerivedFiles;

void ParseDuihua::parse(const Value& o) {
    for (const Value& row : lastToFirst(o["Sheet1"])) {
        const std::string job = row["job"].str();
        write(tableFolder("talk"), fmt::format("{}/talk_{}.jobj", job.empty() ? "0" : job, row["nid"]),
              row["arr"]);
    }
}

}  // namespace quorin
