#pragma once

#include <string>
#include <vector>

#include "runtime/codec/Json.h"
#include "support/GameTest.h"

namespace quorin::test {

/// The `note` of each story row that a pass ran over so far, in order, read back from the log that the row
/// pass writes while `Util::isStoryDebug` is set. Notes are a column that nothing in the game acts on.
inline std::vector<std::string> ranNotes() {
    constexpr std::string_view kPassLine = "执行:";
    std::vector<std::string> notes;
    for (const std::string& line : GameTest::logLines()) {
        const size_t at = line.find(kPassLine);
        if (at == std::string::npos) continue;
        const Value row = json::parse(line.substr(at + kPassLine.size()));
        if (row.opt("note").isPresent()) notes.push_back(row["note"].str());
    }
    return notes;
}

}  // namespace quorin::test
