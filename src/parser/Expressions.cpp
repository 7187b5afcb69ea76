/*
 * Computes the nodes that `evaluate` does not settle inline, such as operators, increments, calls
 * and the creation of lists, records and instances. `evaluateCompound` chooses by the node's type,
 * and the helpers call back into `evaluate` for their operands, so an expression is worked out by
 * recursion over its tree. A node type without a case fails with an error.
 */
#include "parser/Builtins.h"
#include "parser/Evaluator.h"
#include "parser/Members.h"
#include "parser/Operators.h"
#include "parser/Script.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

constexpr size_t kMostHostArguments = 8;

[[noreturn]] void failUnknown(std::string_view detail = {}) {
    fail("解析出错=未知的语句{}", detail);
}

}  // namespace

Evaluator::Arguments::Arguments(Evaluator& evaluator, const GNode& call)
    : ValueBuffer(call.size() > 1 ? call.child(1).size() : 0) {
    for (size_t i = 0; i < args().size(); ++i) (*this)[i] = evaluator.evaluate(call.child(1).child(i));
}

Value Evaluator::evaluateCompound(const GNode& node) {
    using enum GNodeType;
    switch (node.gtype) {
        case MOP:
        case COP: {
            // The left side has a statement of its own because C++ leaves the order of function
            // arguments open: with i at 1, `i + ++i` must read 1 before i becomes 2.
            const Value left = evaluate(node.child(0));
            return operators::apply(node.op, left, evaluate(node.child(1)));
        }
        case LOP: return evaluateLogical(node);
        case LOPNot: return !evaluate(node.child(0)).truthy();
        case Nagtive: return -evaluate(node.child(0)).toNumber();
        case INCREMENT:
        case PREINCREMENT: return increment(node);
        case FunCall: return call(node);
        case newArray: return Evaluator::newArray(node);
        case newObject: return Evaluator::newObject(node);
        case newClass: return newInstance(node);
        case VarID: return node.word();
        default: failUnknown();
    }
}

// A left side that decides gives a flag, never its own value: `a || b` is no way to pick a default.
Value Evaluator::evaluateLogical(const GNode& node) {
    const bool left = evaluate(node.child(0)).truthy();
    // `false || b` and `true && b` give b's own value; the other two cases return the flag without
    // evaluating b.
    return left == (node.op == Operator::Or) ? Value(left) : evaluate(node.child(1));
}

Value Evaluator::increment(const GNode& node) {
    const GNode& path = node.child(0);
    if (path.gtype != GNodeType::IDENT) failUnknown();
    const bool isPostfix = node.gtype == GNodeType::INCREMENT;

    // The quick path for a local that holds a number: from 5, `i++` gives 5 and `++i` gives 6, and
    // both leave 6.
    if (Value* counter = path.isSingleName ? local(path) : nullptr; counter && counter->isNumber()) {
        const double before = counter->toNumber();
        const double after = before + (node.op == Operator::Add ? 1 : -1);
        *counter = after;
        return isPostfix ? before : after;
    }

    // One resolved target serves the read and the write, so `a[i++]++` moves i on by one, not two.
    const LValue target = resolve(path);
    if (!target) return 0;
    // By the rule of "+", so "++" appends a 1 to a text.
    const Value before = target.read();
    const Value after = operators::apply(node.op, before, 1);
    target.write(after);
    return (isPostfix ? before : after).toNumber();
}

Value Evaluator::newArray(const GNode& node) {
    const auto list = make<List>();
    if (node.size() == 0) return list;
    for (const auto& element : node.child(0).childs()) list->push(evaluate(*element));
    return list;
}

Value Evaluator::newObject(const GNode& node) {
    const auto record = make<Record>();
    // Children alternate between key and value: `{a: 1, b: 2}` has four, and room is reserved for
    // two.
    record->reserve(node.size() / 2);
    for (size_t i = 0; i < node.size(); i += 2)
        record->setShared(node.child(i).word(), evaluate(node.child(i + 1)));
    return record;
}

Value Evaluator::newInstance(const GNode& node) {
    const std::string_view name = node.child(0).word();
    // A host class wins over a script class of the same name. `API` is searched by the part after
    // the last dot, `getDef` by the full name.
    Value hostClass = self_.rootnode().API->get(text::afterLast(name, "."));
    if (!hostClass) hostClass = Script::getDef(name);
    // Evaluated before the script class is looked for, so the arguments' side effects happen even
    // when the result is null.
    const Arguments arguments(*this, node);

    if (hostClass) {
        if (arguments.args().size() > kMostHostArguments) {
            failUnknown(hostClass.toText() + ">" + members::joined(arguments.args()));
        }
        return builtins::create(hostClass, arguments.args());
    }
    if (!GenTree::hasScript(name)) {
        trace(fmt::format("脚本类={}尚未定义", name));
        return nullptr;
    }
    const auto instance = make<DY>(name, arguments.args());
    trace(fmt::format("成功创建脚本类={}的实例", name));
    return instance;
}

}  // namespace quorin
