/*
 * Decides whether a delivered file is one designer's variant of a shared table, keeps the variants
 * of a table together in one stored record, and merges that record into a single table. The pieces
 * feed each other: checkBranch splits the file name into table and variant, getBranch stores or
 * removes that variant and gives back the whole record, and merge folds the record together.
 * Merging works in place on nested data, with checkOver going down the keys, and appendAll and
 * checkOverArr calling each other for lists of groups.
 */
#include "logic/update/BranchTables.h"

#include <algorithm>

#include "logic/boot/MainLogic.h"
#include "logic/tables/DerivedFiles.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

std::vector<std::string> listedTables() {
    constexpr Key kListKey = "分支文件";
    // An empty record is taken to mean that the global values have not been loaded yet.
    if (Util::staticObj.size() == 0) MainLogic::updateGlobalJson();
    if (Util::staticObj[kListKey].isAbsent()) return {};
    return text::split(PinYinUtil::toPinyin(Util::staticObj[kListKey].str()), "|");
}

/// Keys that only the newcomer has do not matter.
bool isSameGroup(const Value& known, const Value& newcomer) {
    for (const auto& [key, value] : known.entries()) {
        if (key != "arr" && value != newcomer[key]) return false;
    }
    return true;
}

}  // namespace

std::optional<BranchTables::Variant> BranchTables::checkBranch(std::string_view fileName) {
    if (!tables_) tables_ = listedTables();

    const std::string stem =
        text::lastIndexOf(fileName, ".") > 0 ? text::beforeLast(fileName, ".") : std::string(fileName);
    Variant variant{stem, kDefaultVariant.str()};
    // The split is at the last underscore: "item_list_ann.jobj" is variant "ann" of the table
    // "item_list", while "item.jobj" is the default variant of "item". An underscore in first
    // place does not split.
    if (text::lastIndexOf(stem, "_") > 0) variant = {text::beforeLast(stem, "_"), text::afterLast(stem, "_")};
    if (std::ranges::find(*tables_, variant.table) == tables_->end()) return std::nullopt;
    return variant;
}

Value BranchTables::getBranch(const Variant& variant, const Value& content) {
    const std::string folder = DerivedFiles::tableFolder("branch");
    const std::string fileName = variant.table + "_branch.jobj";
    const Value stored = DerivedFiles::readBack(folder + "/" + fileName);
    const Value variants = stored.isPresent() ? stored : Value::record();
    if (content.isPresent()) {
        variants.set(variant.name, content);
    } else {
        variants.remove(variant.name);
    }

    // Written even when the last variant has gone, so the file then holds an empty record.
    DerivedFiles::write(folder, fileName, variants);
    ZAssetManager::getInstance()->disposeLib(fileName, true);
    return variants;
}

Value BranchTables::merge(const Value& variants) {
    const Value merged = Value::record();
    const auto add = [&](const Value& table) {
        for (const Entry& sheet : table.entries()) checkOver(merged, table, sheet.key);
    };
    for (const auto& [name, table] : variants.entries()) {
        if (name.key() != kDefaultVariant) add(table);
    }

    const Value usual = variants[kDefaultVariant];
    // When the other variants gave nothing, the default variant is handed back itself, not a copy.
    if (usual.isPresent() && merged.size() == 0) return usual;
    // Last, so its texts win. Its numbers do not, and designers' tables may count on that.
    add(usual);
    return merged;
}

void BranchTables::checkOver(const Value& target, const Value& source, Key key) {
    // Caught at each key, so one bad key is logged and its neighbours are still merged.
    try {
        const Value value = source[key];
        if (value.isList()) {
            if (value.size() == 0) return;
            // The merged table needs a list of its own here. With `value` itself in place, the
            // next variant's elements would be appended to this variant's list.
            if (target[key].isAbsent()) target.set(key, Value::list());
            appendAll(target[key], value);
        } else if (target[key].isAbsent() || value.isText()) {
            // A text replaces what is there, so the variant merged last wins. Other values are
            // taken only while the key is free; a record is set as it is, and later variants are
            // then merged into that same record.
            target.set(key, value);
        } else {
            for (const Entry& member : value.entries()) checkOver(target[key], value, member.key);
        }
    } catch (const Error& error) {
        Log::debug(fmt::format("err:{} key:{}", error.what(), key), Log::ERROR);
    }
}

void BranchTables::appendAll(const Value& target, const Value& elements) {
    // A copy, for the two may be one list.
    for (const Value& element : fromValue<std::vector<Value>>(elements)) {
        // Groups that agree in everything but "arr" become one: {id:1, arr:[a]} and then {id:1,
        // arr:[b]} give {id:1, arr:[a, b]}. Other elements are simply appended, duplicates
        // included.
        const bool isGroup = element.isRecord() && element["arr"].isList();
        if (!isGroup || !checkOverArr(target, element)) target.push(element);
    }
}

bool BranchTables::checkOverArr(const Value& groups, const Value& group) {
    for (const Value& known : DerivedFiles::lastToFirst(groups)) {
        if (!known.isRecord() || !known["arr"].isList() || !isSameGroup(known, group)) continue;
        // Goes back through appendAll, so groups nested inside "arr" are joined by the same rule.
        appendAll(known["arr"], group["arr"]);
        return true;
    }
    return false;
}

}  // namespace quorin
