#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// Gives the code under test its tables and libraries, under the designers' names. No file is needed:
///
///     provideTable("技能表", json::parse(R"({"Sheet1": [{"id": 1}]})"));
///     provideLibrary("伙伴招募", "ui", library);
namespace quorin::test {

/// Makes `table` what every look-up, read and load of that table gives. `dir` lies below the table folder.
/// Like any table it is forgotten by a purge; a test that changes scenes uses `writeTable`.
Value provideTable(std::string_view name, const Value& table, std::string_view dir = {});
/// Loads `library` as if it had been read from "/res/`dir`", and gives it. It is there at once, unless it has
/// pages to read; textures that are already in its `ts` stay.
Value provideLibrary(std::string_view name, std::string_view dir, const Value& library = Value::record());

// For an `EngineTest` that loads real files. The writers put them into the application folder.

/// Installs the file hooks as the bootstrap does. From then on a missing table is an error in the log.
void installFileHooks();
void writeTable(std::string_view name, const Value& table, std::string_view dir = {});
/// `library` must be plain data, with no textures in it.
void writeLibrary(std::string_view name, std::string_view dir, const Value& library = Value::record());

}  // namespace quorin::test
