/*
 * Runs the statements of a parsed script by walking its syntax tree. `runMethod` prepares a call's
 * local slots and an evaluator for one object; from there `run` picks the handler for a statement
 * by its type, and the handlers come back to `run` and `runList` for nested code. Return, break
 * and continue are not C++ exceptions: they set `pending_`, lists and loops stop when they see it,
 * and the construct that it is meant for clears it.
 */
#include <algorithm>

#include "parser/Evaluator.h"
#include "parser/Members.h"
#include "parser/Operators.h"

namespace quorin {

Value Evaluator::runMethod(DY& self, const GNode& method, Args arguments) {
    // Loose code that the method runs may declare it anew.
    const Ref<const GNode> running = &method;
    // Extra arguments are dropped. A parameter without an argument keeps the default value of its
    // slot: with three parameters and two arguments, the third stays as the buffer made it.
    ValueBuffer locals(method.slotCount);
    const GNode& parameters = method.child(0);
    for (size_t i = 0; i < std::min(parameters.size(), arguments.size()); ++i) {
        locals[parameters.child(i).slot] = arguments[i];
    }

    Evaluator evaluator(self);
    evaluator.locals_ = locals.data();
    evaluator.runList(method.child(1));
    return std::move(evaluator.result_);
}

void Evaluator::run(const GNode& statement) {
    using enum GNodeType;
    switch (statement.gtype) {
        case Stms: return runList(statement);
        case AssignStm: return runAssignment(statement);
        // Declarations with a value come as AssignStm. One that stands alone gives the variable 0,
        // so inside a loop body it is set back on each pass.
        case VarDecl: return declared(statement).write(0);
        case FunCall: call(statement); return;
        case INCREMENT:
        case PREINCREMENT: increment(statement); return;
        case IfElseStm: return runIf(statement);
        case SWITCH: return runSwitch(statement);
        case WhileStm: return runLoop(statement.child(0), statement.child(1), nullptr);
        case ForStm:
            run(statement.child(0));
            // If the first part of the `for` leaves something pending, the loop must not start.
            if (pending_ == Pending::Nothing)
                runLoop(statement.child(1), statement.child(3), &statement.child(2));
            return;
        case ForInStm:
        case ForEACHStm: return runCollectionLoop(statement);
        case ReturnStm:
            result_ = statement.size() > 0 ? evaluate(statement.child(0)) : Value();
            pending_ = Pending::Return;
            return;
        case BREAK: pending_ = Pending::Break; return;
        case CONTINUE: pending_ = Pending::Continue; return;
        case importStm: return self_.rootnode().bindImport(statement.word());
        // A `try` runs none of its blocks, and an expression such as `new A()` or `f() && g()` is not
        // evaluated. Designer scripts hold such dead code, and would change if it ran.
        default: return;
    }
}

void Evaluator::runList(const GNode& list) {
    // The rest of the list is skipped once something is pending. The mark stays set, for the
    // enclosing loop, switch or method to act on.
    for (const auto& statement : list.childs()) {
        run(*statement.get());
        if (pending_ != Pending::Nothing) return;
    }
}

void Evaluator::runAssignment(const GNode& node) {
    const GNode& name = node.child(0);
    const bool isDeclaration = name.gtype == GNodeType::VarDecl;
    // A variable with a slot in this call is written directly; other names go through an LValue
    // below.
    if (Value* variable = isDeclaration ? local(name) : name.isSingleName ? presentLocal(name) : nullptr) {
        Value value = evaluate(node.child(1));
        *variable =
            node.op == Operator::None ? std::move(value) : operators::apply(node.op, *variable, value);
        return;
    }

    // The target is found before the right side is evaluated, so a bad target fails before the
    // right side has any effect. A compound operator reads the old value last, after the right
    // side has run.
    const LValue target = isDeclaration ? declared(name) : resolve(name);
    if (!target) fail("左值取值失败={}", name.toString());
    Value value = evaluate(node.child(1));
    target.write(node.op == Operator::None ? std::move(value)
                                           : operators::apply(node.op, target.read(), value));
}

void Evaluator::runIf(const GNode& node) {
    // The branches with a condition, the first included, are of type ELSEIF. The first child of
    // another type is kept as the else block, and runs after every condition has proved false.
    const GNode* otherwise = nullptr;
    for (const auto& branch : node.childs()) {
        if (branch->gtype == GNodeType::ELSEIF) {
            if (evaluate(branch->child(0))) return runList(branch->child(1));
        } else if (!otherwise) {
            otherwise = branch.get();
        }
    }
    if (otherwise) runList(*otherwise);
}

void Evaluator::runSwitch(const GNode& node) {
    const Value chosen = evaluate(node.child(0));
    bool hasMatched = false;
    for (size_t i = 1; i < node.size() && pending_ == Pending::Nothing; ++i) {
        const GNode& part = node.child(i);
        const bool isDefault = part.gtype == GNodeType::DEFAULT;
        // Once a part has matched, later labels are not evaluated and their bodies run too, until
        // a break. With the parts 1, 2 and default and the value 2, the first is skipped, the
        // second runs, and without a break the default follows.
        hasMatched = hasMatched || isDefault || evaluate(part.child(0)).equals(chosen);
        if (!hasMatched) continue;
        for (size_t j = isDefault ? 0 : 1; j < part.size() && pending_ == Pending::Nothing; ++j)
            run(part.child(j));
    }
    // A break ends here. A continue or return stays pending for the loop or method around the
    // switch.
    if (pending_ == Pending::Break) pending_ = Pending::Nothing;
}

/// Runs a loop's body once; false when that ends the loop.
bool Evaluator::runPass(const GNode& body) {
    runList(body);
    // Return stays pending so that the enclosing lists stop as well. Break and continue are
    // cleared below, as they concern this loop alone; a continue yields true, and so the update of
    // a `for` still runs.
    if (pending_ == Pending::Return) return false;
    return std::exchange(pending_, Pending::Nothing) != Pending::Break;
}

void Evaluator::runLoop(const GNode& condition, const GNode& body, const GNode* update) {
    while (pending_ != Pending::Return && evaluate(condition) && runPass(body)) {
        if (update) run(*update);
    }
}

void Evaluator::runCollectionLoop(const GNode& node) {
    const Value collection = evaluate(node.child(1));
    const bool wantsKeys = node.gtype == GNodeType::ForInStm;
    const auto passWith = [&](const Value& element) {
        // Outside a method there are no local slots, and the loop fails at its first element; with
        // an empty collection this is not reached.
        Value* const variable = local(node.child(0));
        if (!variable) fail("循环变量{}只能在方法内使用", node.child(0).word());
        *variable = element;
        return runPass(node.child(2));
    };

    if (collection.isObject()) {
        // Objects are walked by name in both forms. The value is looked up when its turn comes, so
        // it shows what earlier passes changed.
        for (const Text& name : members::names(collection)) {
            if (!passWith(wantsKeys ? Value(name) : collection[name])) return;
        }
    } else if (wantsKeys) {
        for (const Entry& entry : collection.entries()) {
            if (!passWith(entry.key)) return;
        }
    } else {
        for (const Value& item : collection.items()) {
            if (!passWith(item)) return;
        }
    }
}

}  // namespace quorin
