/*
 * Appends lists, tests records for content and indexes area records by id.
 */
#include "tooles/util/Collections.h"

#include "runtime/ClassInfo.h"

namespace quorin::Util {
namespace {

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("appendArr", appendArr)
                          .staticFunction("pushArr", pushArr)
                          .staticFunction("isObjContent", isObjContent)
                          .staticFunction("getAreaObject", getAreaObject);

}  // namespace

void appendArr(const Value& srcArr, const Value& more) {
    // Counted first, since the two may be one list.
    for (int i = 0, count = more.size(); i < count; ++i) srcArr.push(more[i]);
}

bool isObjContent(const Value& o) {
    return o.size() > 0;
}

Value getAreaObject(const Value& arr) {
    // Null, not an empty record, so that a caller can tell a missing list from an empty one.
    if (arr.isAbsent()) return nullptr;

    Value byId = Value::record();
    for (const Value& area : arr.items()) {
        // Without the `has` test a later area with the same id would replace the first.
        if (const Text id = area["id"].toKey(); !byId.has(id)) byId.set(id, area);
    }
    return byId;
}

}  // namespace quorin::Util
