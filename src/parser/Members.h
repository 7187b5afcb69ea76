#pragma once

#include <string>
#include <vector>

#include "parse/GNode.h"

/// How a script reaches the members of a value of any kind. A member is named either by a name node, which
/// remembers what it found on an engine object, or by a key that the script has computed.
namespace quorin::members {

Value readOfNonRecord(const Value& owner, const GNode& name);

/// Undefined for a missing member. Throws when `owner` is absent.
inline Value read(const Value& owner, const GNode& name) {
    const Record* const record = owner.peek<Record>();
    return record ? record->get(name.word()) : readOfNonRecord(owner, name);
}
Value read(const Value& owner, const Value& key);

void write(const Value& owner, const GNode& name, Value value);

/// Throws when `owner` has no such function.
Value call(const Value& owner, const GNode& name, Args arguments);
Value call(const Value& owner, Key name, Args arguments);
[[noreturn]] void failNoMethod(const Value& owner, Key name);

/// What a loop over the value visits: keys, indices, fields, or an engine object's listed properties.
std::vector<Text> names(const Value& owner);
/// The text forms, with commas between them.
std::string joined(Args values);

}  // namespace quorin::members
