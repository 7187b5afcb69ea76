#pragma once

#include <algorithm>

#include "runtime/Value.h"

/// What the facets of the player record share.
namespace quorin::role {

/// The last record of a list whose `key` reads as `id`, or null. Ids are compared as texts: to loose
/// equality, "01" and 1 would be the same.
inline Value findLast(const Value& list, Key key, std::string_view id) {
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value entry = list[i];
        const Value held = entry.opt(key);
        if (held.isText() ? held.view() == id : held.isPresent() && held.toText() == id) return entry;
    }
    return nullptr;
}

/// A member that may be missing at any level, under a key that is itself data.
inline Value lookUp(const Value& map, const Value& key) {
    const Value found = map.isPresent() ? map.get(key) : Value();
    return found.isPresent() ? found : nullptr;
}

/// The first row of an id in a keyed sheet, or null.
inline Value firstRow(const Value& sheet, std::string_view id) {
    return lookUp(lookUp(sheet, id), 0);
}

/// The record under `key`, which is made when missing.
inline Value branch(const Value& parent, const Value& key) {
    if (!parent.get(key).isRecord()) parent.put(key, Value::record());
    return parent.get(key);
}

/// The list under `key`, likewise.
inline Value listAt(const Value& parent, Key key) {
    if (!parent[key].isList()) parent.set(key, Value::list());
    return parent[key];
}

inline Value unlessEmpty(const Value& list) {
    return list.size() > 0 ? list : nullptr;
}

/// A count after a change. It stops at 0 and at the largest 32-bit number, past which it would read as a
/// debt.
inline int countAfter(const Value& count, int change) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{count.toInt()} + change, 0, INT32_MAX));
}

}  // namespace quorin::role
