/*
 * Cuts the designer strings of mission rows into items and builds the keys under which kill
 * counters and child results are stored. The readers of records and lists turn a value of the
 * wrong kind into an empty result, so a caller can loop over the answer without testing it first.
 */
#include "logic/mission/MissionRows.h"

#include "runtime/Strings.h"

namespace quorin::missionrows {

std::vector<Item> items(const Value& str) {
    std::vector<Item> result;
    if (!str.isPresent()) return result;
    for (const std::string& part : text::split(str.toText(), ";")) {
        Item item;
        const auto colon = part.find(':');
        // Without a colon `colon` is npos, and the whole part becomes the key.
        item.key = part.substr(0, colon);
        if (colon != std::string::npos) {
            item.hasValue = true;
            // "i:5,2:x" gives the key "i" and the value "5,2".
            item.value = text::before(std::string_view(part).substr(colon + 1), ":");
        }
        result.push_back(std::move(item));
    }
    return result;
}

std::string killKey(const Value& row, int index) {
    const Value child = row.opt("childId");
    return row["id"].str() + "_" + (child.isPresent() ? child.str() : std::to_string(index));
}

std::string finField(std::string_view childId) {
    return "fin_" + std::string(childId);
}

std::vector<Value> recordValues(const Value& record) {
    std::vector<Value> values;
    if (!record.isRecord()) return values;
    for (const std::string& key : record.as<Record>()->keys()) values.push_back(record.get(Value(key)));
    return values;
}

std::vector<std::string> recordKeys(const Value& record) {
    return record.isRecord() ? record.as<Record>()->keys() : std::vector<std::string>();
}

std::vector<Value> listItems(const Value& list) {
    return list.isList() ? list.as<List>()->snapshot() : std::vector<Value>();
}

Value field(const Value& record, const std::string& key) {
    return record.isRecord() ? record.get(Value(key)) : Value();
}

std::pair<std::string, int> idAndCount(std::string_view value) {
    const std::string id = text::before(value, ",");
    // "7" and "7,0" both give a count of 1, while "7,-3" keeps -3: the sign tells the callers to
    // take away.
    const int count = value.find(',') == std::string_view::npos ? 0 : Value(text::after(value, ",")).toInt();
    return {id, count == 0 ? 1 : count};
}

}  // namespace quorin::missionrows
