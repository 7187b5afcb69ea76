/*
 * Evaluates a formula by recursive descent, straight from the text with no tree in between.
 * evaluate() settles a lone name or a colour first and leaves the rest to a Calculator, where
 * sum() calls product() and product() calls factor(), so that the deeper one binds tighter. They
 * share the unread text, and each cuts off what it has used.
 */
#include "source/Formula.h"

#include <algorithm>
#include <cmath>

#include "runtime/Strings.h"

namespace quorin::pack {
namespace {

struct MathFunction {
    std::string_view name;
    double (*apply)(double);
};

constexpr MathFunction kFunctions[] = {
    {"sin", [](double degrees) { return std::sin(toRadians(degrees)); }},
    {"cos", [](double degrees) { return std::cos(toRadians(degrees)); }},
    {"abs", [](double x) { return std::abs(x); }},
    {"floor", [](double x) { return std::floor(x); }},
    {"round", roundHalfUp},
    // Scattered between 0 and 1, and the same for the same argument.
    {"rand", [](double x) { return std::fmod(std::abs(std::sin(x * 12.9898 + 1) * 43758.5453), 1); }},
};

class Calculator {
public:
    // The function and the node are held by reference and the formula as a view, so they have to
    // outlive the calculator.
    Calculator(std::string_view formula, const std::function<Node(const std::string&)>& valueOf,
               const Node& where)
        : formula_(formula), rest_(formula), valueOf_(valueOf), where_(where) {}

    double whole() {
        const double result = sum();
        // Refuses left-over text, such as the 2 of "1 2", and also the infinity or NaN from a
        // division by zero, which product() lets through.
        if (!text::trimmedView(rest_).empty() || !std::isfinite(result)) giveUp();
        return result;
    }

private:
    [[noreturn]] void giveUp() const { where_.refuse("cannot work out $({})", formula_); }

    bool take(char sign) {
        // Trimmed even when the sign is not there: factor() counts on it when it looks for a name
        // or digits at the very start.
        rest_ = text::trimmedView(rest_);
        if (!rest_.starts_with(sign)) return false;
        rest_.remove_prefix(1);
        return true;
    }

    double sum() {
        // Works from left to right: 10 - 4 - 3 is 6 - 3, so 3.
        for (double result = product();;) {
            if (take('+')) {
                result += product();
            } else if (take('-')) {
                result -= product();
            } else {
                return result;
            }
        }
    }

    double product() {
        for (double result = factor();;) {
            if (take('*')) {
                result *= factor();
            } else if (take('/')) {
                result /= factor();
            } else if (take('%')) {
                // The remainder has the sign of the left side: -7 % 3 is -1.
                result = std::fmod(result, factor());
            } else {
                return result;
            }
        }
    }

    double factor() {
        if (take('-')) return -factor();
        if (take('+')) return factor();
        if (take('(')) {
            const double inside = sum();
            if (!take(')')) giveUp();
            return inside;
        }
        if (const std::string name(leadingName(rest_)); !name.empty()) {
            rest_.remove_prefix(name.size());
            const auto function = std::ranges::find(kFunctions, name, &MathFunction::name);
            // A function needs its bracket directly behind it; otherwise even "sin" is looked up
            // as a value. The factor() that follows reads just the bracket, so abs(-2) * 3 is 6.
            const bool isCall = function != std::end(kFunctions) && rest_.starts_with('(');
            return isCall ? function->apply(factor()) : valueOf_(name).number();
        }
        const std::string_view digits = rest_.substr(0, rest_.find_first_not_of("0123456789."));
        if (digits.empty()) giveUp();
        rest_.remove_prefix(digits.size());
        return toNumber(digits);
    }

    std::string_view formula_;
    std::string_view rest_;
    const std::function<Node(const std::string&)>& valueOf_;
    const Node& where_;
};

std::string shaded(uint32_t color, double percent) {
    // Each channel moves towards 255 or 0 by this share, at most the whole way: +50 on #000000
    // gives 127.5 + 0.5 = 128, so #808080.
    const double share = std::min(std::abs(percent) / 100, 1.0);
    const double goal = percent > 0 ? 255 : 0;
    const auto level = [&](int shift) { return toInt(std::lerp(color >> shift & 0xFF, goal, share) + 0.5); };
    return fmt::format("#{:02x}{:02x}{:02x}", level(16), level(8), level(0));
}

}  // namespace

std::string_view leadingName(std::string_view text) {
    const auto isPart = [](unsigned char c) { return std::isalnum(c); };
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    return text.substr(0, std::ranges::find_if_not(text, isPart) - text.begin());
}

std::string evaluate(std::string_view formula, const std::function<Node(const std::string&)>& valueOf,
                     const Node& where) {
    const std::string name(leadingName(formula));
    const std::string_view rest = formula.substr(name.size());
    if (!name.empty() && !rest.starts_with('(')) {
        const Node first = valueOf(name);
        // Returned as written, so a name may stand for any text; null gives an empty one.
        if (rest.empty()) return first.textOr("");
        // The rest is a formula of its own, its first sign included: "ink+10+5" lightens by 15.
        if (first.isColor()) return shaded(first.color(), Calculator(rest, valueOf, where).whole());
    }
    // Kept to four decimals: 1 / 3 becomes 0.3333.
    return toText(roundHalfUp(Calculator(formula, valueOf, where).whole() * 10000) / 10000);
}

}  // namespace quorin::pack
