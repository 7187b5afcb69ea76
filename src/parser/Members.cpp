/*
 * Reads, writes, calls and lists the members of a value, whatever its kind. Access by a name node
 * first tries the member table of an engine object's class, through a memo on the node, and then
 * the value's own lookup. Calls and listings let a script instance answer for itself before
 * anything else is tried.
 */
#include "parser/Members.h"

#include "parser/Builtins.h"
#include "parser/DY.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"

namespace quorin::members {
namespace {

// The cast is unchecked, so `owner.isObject()` must already be known to hold.
Object& objectOf(const Value& owner) {
    return *static_cast<Object*>(owner.identity());
}

/// The entry for `name` in the table of an engine object's class; null for any other value or name.
const Member* listedMember(const Value& owner, const GNode& name) {
    if (!owner.isObject()) return nullptr;
    const Object& object = objectOf(owner);
    GNode::Memo& memo = name.memo;
    // The node keeps the result for the class it met last, a null one included, so a repeated miss
    // costs no new search. Type and member must change together.
    if (memo.hostType != &typeid(object)) {
        memo.hostType = &typeid(object);
        memo.hostMember = object.findMember(name.word());
    }
    return memo.hostMember;
}

/// A text or list hands out its built-in methods as values too. A record's keys are all data.
Value orBuiltinMethod(Value member, const Value& owner, const Text& name) {
    return member.isUndefined() && !owner.isObject() ? builtins::boundMethod(owner, name) : member;
}

}  // namespace

Value readOfNonRecord(const Value& owner, const GNode& name) {
    if (const Member* member = listedMember(owner, name)) return member->read(objectOf(owner));
    return orBuiltinMethod(owner[name.word()], owner, name.word());
}

Value read(const Value& owner, const Value& key) {
    // A number key goes straight to the element; a text key may also name a built-in method.
    if (owner.isRecord() || !key.isText()) return owner.get(key);
    return orBuiltinMethod(owner.get(key), owner, key.toKey());
}

void write(const Value& owner, const GNode& name, Value value) {
    if (Record* record = owner.peek<Record>()) return record->setShared(name.word(), std::move(value));
    if (const Member* member = listedMember(owner, name)) return member->write(objectOf(owner), value);
    owner.set(name.word(), std::move(value));
}

Value call(const Value& owner, const GNode& name, Args arguments) {
    if (DY* instance = DY::of(owner)) {
        return instance->call(instance->rootnode().method(name), name.word(), arguments);
    }
    const Member* const member = listedMember(owner, name);
    // A listed member without a `call` goes on to the overload below, which reads the member and
    // applies it if it is a function.
    if (member && member->call) return member->call(objectOf(owner), arguments);
    return call(owner, name.word().key(), arguments);
}

Value call(const Value& owner, Key name, Args arguments) {
    if (DY* instance = DY::of(owner)) return instance->call(name, arguments);
    if (owner.isAbsent()) failNoMethod(owner, name);

    const Value member = owner[name];
    if (member.isFunction()) return member.apply(arguments);
    // A member that exists but is no function hides the built-in method of its name, and the call
    // fails. Records can reach built-in methods here, though reading a record never hands one out.
    const builtins::Method method = member.isUndefined() ? builtins::findMethod(owner, name) : nullptr;
    if (!method) failNoMethod(owner, name);
    return builtins::callMethod(method, owner, arguments);
}

void failNoMethod(const Value& owner, Key name) {
    fail("{}不存在{}方法", owner, name);
}

std::vector<Text> names(const Value& owner) {
    if (const DY* instance = DY::of(owner)) return instance->fieldNames();

    std::vector<Text> keys;
    if (owner.isObject()) {
        for (const Member* member : ClassInfo::membersOf(objectOf(owner))) {
            // Listed members without a getter, which have no value to show, are left out.
            if (member->get) keys.push_back(member->name);
        }
    }
    for (const Entry& entry : owner.entries()) keys.push_back(entry.key);
    return keys;
}

std::string joined(Args values) {
    std::vector<std::string> texts;
    for (const Value& value : values) texts.push_back(value.toText());
    return text::join(texts, ",");
}

}  // namespace quorin::members
