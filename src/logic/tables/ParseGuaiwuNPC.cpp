/*
 * Moves the special sheets one after another into the main sheet, which `parse` first creates if
 * it is absent, and writes the table under the given name.
 */
#include "logic/tables/ParseGuaiwuNPC.h"

#include "logic/tables/DerivedFiles.h"
#include "tooles/Log.h"

namespace quorin {

using namespace DerivedFiles;

namespace {

constexpr Key kMonsters = "怪物表";
/// Of two rows with one id, that of the later sheet wins.
constexpr Key kSpecialSheets[] = {"契约之书", "竞技场契约挑战", "竞技场怪物", "每天刷新野怪", "随机boss"};

}  // namespace

void ParseGuaiwuNPC::parse(const Value& o, std::string_view fileName) {
    if (o[kMonsters].isAbsent()) o.set(kMonsters, Value::record());
    for (const Key sheetName : kSpecialSheets) addObj(o, sheetName);
    write(tableFolder(), fileName, o);
}

void ParseGuaiwuNPC::addObj(const Value& o, Key sheetName) {
    const Value monsters = o[kMonsters];
    for (const auto& [id, rows] : takeSheet(o, sheetName).entries()) {
        // A repeated id is just logged; the special row still replaces the one there, a main-sheet
        // row included.
        if (monsters[id].isPresent()) {
            Log::debug(fmt::format("怪物NPC表中标签:“{}”的id有重复:{}", sheetName, id), Log::ERROR);
        }
        monsters.set(id, rows);
    }
}

}  // namespace quorin
