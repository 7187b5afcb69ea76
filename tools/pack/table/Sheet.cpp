/*
 * Gathers what several files say about one sheet and builds the value that is packed. Rows are
 * brought to one shape as they are added, while a map without rows is kept as literal entries. The
 * options decide at the end whether the rows become a plain list, a list nested by columns or a
 * map by key, and literal entries may join only the last of these.
 */
#include "table/Sheet.h"

#include <algorithm>
#include <map>

namespace quorin::pack {
namespace {

constexpr std::string_view kRowOptions = "columns defaults key nest single unique refers";

struct Group {
    Node key;
    std::vector<Node> rows;
};

/// In the order in which each value of the column is first met.
std::vector<Group> groupBy(const std::vector<Node>& rows, const Node& column) {
    std::vector<Group> groups;
    std::map<std::string, size_t> places;
    for (const Node& row : rows) {
        const Node key = row.required(column.text());
        // The index is taken before the group is pushed, and a known value keeps its old one:
        // values b, a, b give group b with rows 0 and 2, then group a with row 1.
        const auto [place, isNew] = places.emplace(key.text(), groups.size());
        if (isNew) groups.push_back({key});
        groups[place->second].rows.push_back(row);
    }
    return groups;
}

Node rowOf(const Node& row, const Node& columns) {
    if (!row.isList()) return row;
    if (row.items().size() > columns.items().size())
        row.refuse("the row has more cells than there are columns");

    std::vector<Node::Entry> cells;
    // Empty cells are left out so that the defaults can fill them: with columns id, name, price
    // the row [7, ~, 3] becomes {id: 7, price: 3}. A short row leaves its last columns out in the
    // same way.
    for (size_t i = 0; i < row.items().size(); ++i) {
        if (row.items()[i]) cells.push_back({columns.items()[i], row.items()[i]});
    }
    return Node::map(row.place(), std::move(cells));
}

// Files may repeat an entry as long as its digest is the same; a different value is refused, so
// the order of the files cannot decide which one wins.
Node withoutTwins(const Node& earlier, const Node& later) {
    for (const Node::Entry& entry : later.entries()) {
        const Node twin = earlier[entry.name()];
        if (twin && twin.digest() != entry.value.digest()) {
            entry.key.refuse("\"{}\" is set otherwise at {}", entry.name(), twin.place().text());
        }
    }
    return earlier.merged(later);
}

}  // namespace

void Sheet::add(const Node& source) {
    const Node sheet = source.isList() ? source.under("rows") : source;
    const Node rows = sheet["rows"];
    // What a file cut short leaves behind: a head without its rows.
    for (const Node::Entry& entry : sheet.entries()) {
        if (entry.name() == "rows" && !entry.value)
            entry.key.refuse("the rows are missing; [] is a sheet without rows");
        if (rows.kind() == Node::Kind::Missing && isAmong(entry.name(), kRowOptions))
            entry.key.refuse("\"{}\" stands in a sheet without rows", entry.name());
    }
    if (!rows) {
        literal_ = withoutTwins(literal_, sheet);
    } else {
        sheet.allowOnly(fmt::format("rows {}", kRowOptions));
        // Columns and defaults apply to the rows of this source alone, so files may differ in
        // them. The other options hold for the whole sheet and must agree.
        options_ = withoutTwins(options_, sheet.without({"rows", "columns", "defaults"}));
        for (const Node& row : sheet["rows"].items())
            rows_.push_back(sheet["defaults"].merged(rowOf(row, sheet["columns"])));
    }
    // Tested after each source, so the key must be known by the time literal entries and rows have
    // met.
    if (literal_ && options_ && !options_["key"])
        source.refuse("a sheet cannot be both a list of rows and a map");
}

Value Sheet::toValue() const {
    if (!options_) return literal_.toValue();
    if (!options_["key"]) return nested(rows_, 0);

    const Value sheet = keyed(rows_, 0);
    for (const Node::Entry& entry : literal_.entries()) {
        if (sheet.has(entry.name())) entry.key.refuse("\"{}\" has rows already", entry.name());
        sheet.set(entry.name(), entry.value.toValue());
    }
    return sheet;
}

std::vector<Node> Sheet::keys() const {
    std::vector<Node> keys;
    for (const Node::Entry& entry : literal_.entries()) keys.push_back(entry.key);
    if (options_["key"]) {
        // Only the first key column gives the keys of the sheet itself; further ones lie deeper.
        for (const Group& group : groupBy(rows_, options_["key"].oneOrMany().at(0)))
            keys.push_back(group.key);
    }
    return keys;
}

// Goes one key column deeper per call: with key [id, level], rows (1,1), (1,2), (2,1) give {1: {1,
// 2}, 2: {1}}. Below the last column, single yields the row itself, while unique still yields a
// list, of one row.
Value Sheet::keyed(const std::vector<Node>& rows, size_t level) const {
    const std::vector<Node> columns = options_["key"].oneOrMany();
    if (level < columns.size()) {
        const Value sheet = Value::record();
        for (const Group& group : groupBy(rows, columns[level]))
            sheet.set(group.key.text(), keyed(group.rows, level + 1));
        return sheet;
    }

    const bool isSingle = options_["single"].isOn();
    if (rows.size() > 1 && (isSingle || options_["unique"].isOn())) {
        rows[1].refuse("the row at {} has the same key", rows[0].place().text());
    }
    return isSingle ? rows[0].toValue() : nested(rows, 0);
}

// With nest set to type, rows of type a, b, a give [{type: a, arr: two rows}, {type: b, arr: one
// row}]. The rows keep the column they were grouped by.
Value Sheet::nested(const std::vector<Node>& rows, size_t level) const {
    const std::vector<Node> columns = options_["nest"].oneOrMany();
    const Value list = Value::list();
    if (level == columns.size()) {
        for (const Node& row : rows) list.push(row.toValue());
        return list;
    }
    for (const Group& group : groupBy(rows, columns[level])) {
        list.push(Value::record(
            {{columns[level].text(), group.key.toValue()}, {"arr", nested(group.rows, level + 1)}}));
    }
    return list;
}

}  // namespace quorin::pack
