#pragma once

#include "parse/GNode.h"

/// What the script language's two-operand operators compute. "&&" and "||" are not here, since they decide
/// whether their right side is evaluated at all.
namespace quorin::operators {

double remainder(double left, double right);
Value applyToAny(Operator op, const Value& left, const Value& right);

/// Most operands are numbers, so their common operators are inlined.
[[gnu::always_inline]] inline Value apply(Operator op, const Value& left, const Value& right) {
    if (left.isNumber() && right.isNumber()) {
        const double a = left.toNumber();
        const double b = right.toNumber();
        switch (op) {
            case Operator::Add: return a + b;
            case Operator::Subtract: return a - b;
            case Operator::Multiply: return a * b;
            case Operator::Divide: return a / b;
            case Operator::Remainder: return remainder(a, b);
            case Operator::Equal: return a == b;
            case Operator::NotEqual: return a != b;
            case Operator::Less: return a < b;
            case Operator::LessOrEqual: return a <= b;
            case Operator::Greater: return a > b;
            case Operator::GreaterOrEqual: return a >= b;
            default: break;
        }
    }
    return applyToAny(op, left, right);
}

}  // namespace quorin::operators
