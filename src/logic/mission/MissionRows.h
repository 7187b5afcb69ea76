#pragma once

#include <string>
#include <vector>

#include "runtime/Value.h"

// Reading mission rows and their designer strings; shared by the facets of the mission registry.

namespace quorin::missionrows {

constexpr double kHoursInDay = 24;

/// One "key:value" item of a completion or reward string; `hasValue` is false where no ":" follows the key.
struct Item {
    std::string key;
    std::string value;
    bool hasValue = false;
};

/// The items of "k:v;k:v", in string order. Anything after a second ":" of an item is dropped.
std::vector<Item> items(const Value& str);
/// The kill-counter key of a row: its mission id, "_" and its `childId` or, without one, its position.
std::string killKey(const Value& row, int index);
/// "fin_" + child id: the state-record field of a child's result.
std::string finField(std::string_view childId);
/// The values of a record, in order; none for anything else.
std::vector<Value> recordValues(const Value& record);
/// The keys of a record, copied so that a walk survives deletions.
std::vector<std::string> recordKeys(const Value& record);
/// A list's items, copied; none for anything else.
std::vector<Value> listItems(const Value& list);
/// The field of a record under a computed key; absent for anything that is no record.
Value field(const Value& record, const std::string& key);
/// "id,count": the id and the count, absent or 0 giving 1.
std::pair<std::string, int> idAndCount(std::string_view value);

}  // namespace quorin::missionrows
