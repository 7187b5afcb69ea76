/*
 * Computes the two-operand operators that the inlined `apply` does not settle: those on operands
 * that are not both numbers, and the bit, shift, type and `In` operators. `applyToAny` converts
 * the operands as the operator needs. It passes arithmetic and ordering back to `apply` as two
 * numbers, and the recursion ends there because `apply` has a case for each operator sent back.
 */
#include "parser/Operators.h"

#include <cmath>

#include "parser/Builtins.h"
#include "runtime/Strings.h"

namespace quorin::operators {
namespace {

// Keeps the count below the 32 bits of the operand, since C++ leaves longer shifts undefined: a
// count of 33 shifts by 1.
constexpr uint32_t kShiftCountMask = 31;

/// Texts, and all that is counted like them, add by their text forms.
bool addsAsText(const Value& value) {
    // Rests on the order of `Kind`: a new kind placed after `Text` will add as text, one placed
    // before it as a number.
    return value.kind() >= Kind::Text;
}

Value joinTexts(std::string_view head, std::string_view tail) {
    // A tail that opens with half a surrogate pair may complete a character of the head.
    if (tail.starts_with('\xED')) {
        std::string whole(head);
        text::append(whole, tail);
        return whole;
    }
    return Text(Ref<TextData>::adopt(TextData::create(head, tail)));
}

Value add(const Value& left, const Value& right) {
    if (!addsAsText(left) && !addsAsText(right)) return left.toNumber() + right.toNumber();
    // These hold the converted texts until the join is done, because the views point into them.
    const std::string head = left.isText() ? std::string() : left.toText();
    const std::string tail = right.isText() ? std::string() : right.toText();
    return joinTexts(left.isText() ? left.view() : head, right.isText() ? right.view() : tail);
}

}  // namespace

double remainder(double left, double right) {
    // Counters are nearly always whole, and integer division is several times quicker.
    const int32_t dividend = toInt(left);
    const int32_t divisor = toInt(right);
    // Zeros go to `fmod`: integer division by zero is undefined, and a dividend of -0 keeps its
    // sign there. Fractions fail the comparison, as 7.5 does against 7.
    if (dividend > 0 && divisor > 0 && dividend == left && divisor == right) return dividend % divisor;
    return std::fmod(left, right);
}

Value applyToAny(Operator op, const Value& left, const Value& right) {
    switch (op) {
        case Operator::Add: return add(left, right);
        case Operator::BitAnd: return left.toInt() & right.toInt();
        case Operator::BitOr: return left.toInt() | right.toInt();
        case Operator::ShiftLeft: return left.toInt() << (right.toUint() & kShiftCountMask);
        case Operator::ShiftRight: return left.toInt() >> (right.toUint() & kShiftCountMask);
        case Operator::Equal: return left.equals(right);
        case Operator::NotEqual: return !left.equals(right);
        case Operator::Is: return builtins::isInstance(left, right);
        case Operator::As: return builtins::isInstance(left, right) ? left : Value(nullptr);
        case Operator::In: return right.has(left.toKey());

        case Operator::Less:
        case Operator::LessOrEqual:
        case Operator::Greater:
        case Operator::GreaterOrEqual:
            if (left.isText() && right.isText())
                return apply(op, text::compare(left.view(), right.view()), 0);
            [[fallthrough]];
        case Operator::Subtract:
        case Operator::Multiply:
        case Operator::Divide:
        case Operator::Remainder: return apply(op, left.toNumber(), right.toNumber());

        case Operator::None:
        case Operator::And:
        case Operator::Or: break;
    }
    return right;
}

}  // namespace quorin::operators
