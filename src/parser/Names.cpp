// Reading a name, assigning to it and calling it each search the places in an order of their own, with their
// own idea of "found". Scripts depend on the differences; docs/scripting.md sets them side by side.

#include "parser/Evaluator.h"
#include "parser/Members.h"
#include "parser/ProxyFunc.h"
#include "parser/Script.h"

namespace quorin {

// Test the target first: with neither a local nor a scope, this reads from an absent owner, which
// throws.
Value Evaluator::LValue::read() const {
    if (local) return *local;
    return name ? members::read(scope, *name) : members::read(scope, key);
}

void Evaluator::LValue::write(Value value) const {
    if (local) {
        *local = std::move(value);
    } else if (name) {
        members::write(scope, *name, std::move(value));
    } else {
        scope.put(key, std::move(value));
    }
}

void Evaluator::PathKeys::evaluateAll(Evaluator& evaluator, const GNode& path) {
    // `resolve` builds the keys first, so the brackets are evaluated, left to right, before the
    // head or a step is read. In `a[i].b[j]` the steps count from 0 to 3, and slots 1 and 3 are
    // filled.
    for (size_t step = 1; step < path.size(); ++step) {
        const GNode& part = path.child(step);
        if (part.gtype == GNodeType::Index) (*this)[step] = evaluator.evaluate(part.child(0));
    }
}

Value Evaluator::PathKeys::readStep(const Value& owner, const GNode& path, size_t step) const {
    const GNode& part = path.child(step);
    return part.gtype == GNodeType::Index ? members::read(owner, (*this)[step]) : members::read(owner, part);
}

Value Evaluator::instanceMember(const GNode& name) const {
    return isOwnMember(name.special) ? self_.ownMember(name.special) : self_.field(name.word());
}

/// A single name that no local variable holds.
Value Evaluator::readName(const GNode& path) const {
    const GNode& name = path.child(0);
    const GenTree& tree = self_.rootnode();
    // A field that holds nothing does not end the search: a method, an API entry or a global of
    // the same name can still be found.
    if (Value member = instanceMember(name); member.isPresent()) return member;
    if (tree.method(name)) return ProxyFunc::getAFunc(self_, name.word());
    if (Value entry = tree.API->get(name.word()); entry.isPresent()) return entry;
    if (name.special == SpecialName::This) return &self_;
    return Script::globalMember(name.word());
}

Value Evaluator::readPath(const GNode& path) {
    const LValue target = resolve(path);
    if (!target) return {};
    if (Value member = target.read(); member.isPresent()) return member;

    // What reads as absent on a script instance may still be the name of a method. It then comes
    // out as a function value bound to that instance, not to `self_`.
    DY* const instance = DY::of(target.scope);
    if (!instance) return {};
    const Text name = target.name ? target.name->word() : target.key.toKey();
    return instance->rootnode().hasMethod(name) ? Value(ProxyFunc::getAFunc(*instance, name)) : Value();
}

/// What the first name stands for, in a path of several parts that is read or assigned to.
Value Evaluator::pathHead(const GNode& path) const {
    const GNode& name = path.child(0);
    const GenTree& tree = self_.rootnode();
    if (name.special == SpecialName::This) return &self_;
    if (name.special == SpecialName::Super) return self_.super();
    if (const Value* variable = presentLocal(path)) return *variable;
    // Unlike in `readName`, a declared field ends the search even when it is empty, so `a.b` does
    // not go on to a global `a`.
    if (Value field = self_.field(name.word()); field.isPresent() || self_.hasField(name.word()))
        return field;
    if (tree.method(name)) return instanceMember(name);
    if (Value entry = tree.API->get(name.word())) return entry;
    if (Value definition = Script::getDef(name.word())) return definition;
    if (Value global = Script::globalMember(name.word())) return global;
    return {};
}

Evaluator::LValue Evaluator::declared(const GNode& name) const {
    // The slot is taken even while it is empty, which `presentLocal` would pass over. Without a
    // slot, the declaration becomes a member of the instance's `super()`.
    if (Value* variable = local(name)) return {.local = variable};
    return {.scope = self_.super(), .name = &name};
}

Evaluator::LValue Evaluator::resolve(const GNode& path) {
    if (path.isSingleName) return resolveName(path);

    const PathKeys keys(*this, path);
    const size_t last = path.size() - 1;
    LValue target{.scope = pathHead(path)};
    // The last step is left for the caller to read or write. In `a.b.c`, `last` is 2 and b alone
    // is read here; in `a.b` the loop does not run. A scope that tests false stops the walk.
    for (size_t step = 1; step < last && target.scope; ++step)
        target.scope = keys.readStep(target.scope, path, step);

    if (path.child(last).gtype == GNodeType::Index) {
        target.key = keys[last];
    } else {
        target.name = &path.child(last);
    }
    return target;
}

Evaluator::LValue Evaluator::resolveName(const GNode& path) const {
    const GNode& name = path.child(0);
    const GenTree& tree = self_.rootnode();
    const auto memberOf = [&name](Value scope) { return LValue{.scope = std::move(scope), .name = &name}; };

    if (name.special == SpecialName::This || name.special == SpecialName::Super) return memberOf(&self_);
    if (Value* variable = presentLocal(path)) return {.local = variable};
    // Having the field is enough, whether or not it holds a value.
    if (self_.hasField(name.word())) return memberOf(self_.super());
    if (tree.method(name)) return memberOf(&self_);
    if (tree.API->get(name.word())) return memberOf(tree.API);
    if (Value definition = Script::getDef(name.word())) return memberOf(std::move(definition));
    if (Script::globalMember(name.word())) return memberOf(Script::vm());
    // An empty local comes last: assigning to x fills a field x if the class has one, and reaches
    // the local when no earlier place knows the name. Without a slot the target tests false.
    return {.local = local(path)};
}

}  // namespace quorin
