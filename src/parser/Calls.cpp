#include "parser/Builtins.h"
#include "parser/Evaluator.h"
#include "parser/Members.h"
#include "parser/Script.h"
#include "runtime/Guard.h"

namespace quorin {

Value Evaluator::call(const GNode& node) {
    const GNode& path = node.child(0);
    const PathKeys keys(*this, path);
    const Arguments arguments(*this, node);
    if (path.isSingleName) return callName(path.child(0), arguments.args());

    const size_t last = path.size() - 1;
    Value receiver = callHead(path);
    for (size_t step = 1; step < last; ++step) receiver = keys.readStep(receiver, path, step);

    const GNode& name = path.child(last);
    if (name.gtype != GNodeType::Index) return members::call(receiver, name, arguments.args());
    return members::call(receiver, keys[last].toKey().key(), arguments.args());
}

// Local variables are not searched: a function held in one is called as `f.call(null, ...)`.
Value Evaluator::callName(const GNode& name, Args arguments) const {
    if (name.special == SpecialName::Trace) {
        Script::print(members::joined(arguments));
        return {};
    }

    const Key key = name.word();
    const GenTree& tree = self_.rootnode();
    if (const Value inherited = self_.field(key); inherited.isFunction()) return inherited.apply(arguments);
    if (const Value entry = tree.API->get(key); entry.isPresent()) {
        if (const Function function = builtins::asFunction(entry)) return function.apply(arguments);
    }
    if (const GNode* method = tree.method(name)) return self_.call(method, key, arguments);

    const Ref<DY> global = Script::vm();
    if (!global) return self_.call(key, arguments);
    if (const GNode* method = global->rootnode().method(key)) return global->call(method, key, arguments);
    return callThroughNameTable(key, arguments);
}

/// The static functions of imported classes can be called without their class's name.
Value Evaluator::callThroughNameTable(Key name, Args arguments) const {
    const Value table = self_.rootnode().API;
    if (table[name].isPresent()) members::failNoMethod(table, name);
    for (const Value& owner : table.items()) {
        if (owner.has(name)) return members::call(owner, name, arguments);
    }
    trace(fmt::format("类和全局都不存在该脚本方法={},是否缺少imoprt?", name));
    return {};
}

/// What the first name stands for, in a path that is called.
Value Evaluator::callHead(const GNode& path) const {
    const GNode& name = path.child(0);
    if (name.special == SpecialName::This) return &self_;
    if (const Value* variable = presentLocal(path)) return *variable;
    if (Value member = instanceMember(name); member.isPresent()) return member;
    if (Value entry = self_.rootnode().API->get(name.word()); entry.isPresent()) return entry;
    if (Value definition = Script::getDef(name.word())) return definition;
    if (Value global = Script::globalMember(name.word())) return global;
    return {};
}

}  // namespace quorin
