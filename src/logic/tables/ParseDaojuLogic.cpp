/*
 * Takes the known sheets out of the item table one by one and writes each in its own form; what is
 * left at the end is written as shops. The order therefore matters, and the caller's table is used
 * up on the way. The items returned are the ones written, already cut to one row each.
 */
#include "logic/tables/ParseDaojuLogic.h"

#include "logic/tables/DerivedFiles.h"
#include "tooles/text/PinYinUtil.h"

namespace quorin {

using namespace DerivedFiles;

namespace {

std::string fileNameOf(std::string_view name) {
    return PinYinUtil::toPinyin(name) + ".jobj";
}

/// Only the rows at the end of a sheet that have a `page` count; without any, the sheet stays as it is.
Value inPageForm(const Value& sheet) {
    if (!sheet.isList()) return sheet;

    const Value pages = Value::record();
    isolate([&] {
        for (const Value& row : lastToFirst(sheet)) {
            // Reading goes from the bottom and stops at the first row without `page`: of five rows
            // with a page on the last three, those three count. After a fault the pages read so
            // far are kept.
            if (row["page"].isAbsent()) break;
            pages.put(row["page"], boxesOf(row));
        }
    });
    return pages.size() > 0 ? pages : sheet;
}

}  // namespace

Value ParseDaojuLogic::parseSrcDaoju(const Value& json) {
    if (json.isAbsent()) return nullptr;

    const Value items = takeSheet(json, "道具表");
    formatArrayToObject(items);
    write(tableFolder(), "daojubiao.jobj", items);

    for (const auto& [name, rows] : takeSheet(json, "物品掉落包").entries()) {
        write(tableFolder("wpdlb"), fileNameOf(name), rows);
    }
    for (const Entry& book : takeSheet(json, "书籍表").entries()) {
        // A book with unusable rows loses just its own file.
        isolate([&] { write(tableFolder("zbook"), fileNameOf(book.key), book.value[0]["content"]); });
    }
    // Removed unwritten, or the loop below would make a shop file of it.
    json.remove("功能类型");
    for (const auto& [name, sheet] : json.entries())
        write(tableFolder("daojubiao"), fileNameOf(name), inPageForm(sheet));
    return items;
}

void ParseDaojuLogic::formatArrayToObject(const Value& obj) {
    for (const auto& [key, rows] : obj.entries()) {
        if (rows.isList()) obj.set(key, rows[0]);
    }
}

}  // namespace quorin
