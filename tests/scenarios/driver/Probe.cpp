/*
 * Reads small expressions against the running game and searches its display lists. `evaluate` is
 * recursive: it splits off arithmetic first, then tries JSON, then walks from a listed class
 * through members, keys and calls, coming back to itself for operands, keys and arguments.
 * `assign` and `holds` cut their line in two and hand it the pieces. The find functions build a
 * test for one depth-first walk, native stage before current screen, which `visitOnShow` borrows
 * with a test that never succeeds.
 */
#include "scenarios/driver/Probe.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"

namespace quorin::play {
namespace {

constexpr size_t npos = std::string_view::npos;

/// Where `wanted` first, or last, stands outside quotes and brackets.
size_t findOutside(std::string_view text, std::string_view wanted, bool isLast = false) {
    int depth = 0;
    bool isQuoted = false;
    size_t found = npos;
    for (size_t i = 0; i < text.size(); ++i) {
        // The match is tried before the depth changes, so a closing bracket whose opener the
        // caller has already taken off is found at depth 0, while those of nested pairs are passed
        // over.
        if (!isQuoted && depth == 0 && text.substr(i).starts_with(wanted)) {
            if (!isLast) return i;
            found = i;
        }
        if (isQuoted && text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            isQuoted = !isQuoted;
        } else if (!isQuoted) {
            depth += text::contains("([{", text.substr(i, 1)) - text::contains(")]}", text.substr(i, 1));
        }
    }
    return found;
}

/// The last of these signs between blanks, so that a row of them is reckoned from the left.
std::optional<std::pair<size_t, char>> lastSign(std::string_view expression, std::string_view signs) {
    std::optional<std::pair<size_t, char>> last;
    for (const char sign : signs) {
        // The blanks keep `-5` and `1e-5` whole, for JSON to read as numbers.
        const size_t at = findOutside(expression, std::string{' ', sign, ' '}, true);
        if (at != npos && (!last || at > last->first)) last = {at, sign};
    }
    return last;
}

/// Two expressions with + - * or / between blanks, as numbers; * and / bind first.
std::optional<Value> reckon(std::string_view expression) {
    // The looser signs split first, so that they are reckoned last: `2 + 3 * 4` parts into 2 and
    // `3 * 4`, giving 14. Splitting at the last sign turns `9 - 3 - 2` into `9 - 3` less 2, which
    // is 4.
    for (const std::string_view signs : {"+-", "*/"}) {
        const auto sign = lastSign(expression, signs);
        if (!sign) continue;
        const double left = evaluate(expression.substr(0, sign->first)).toNumber();
        const double right = evaluate(expression.substr(sign->first + 3)).toNumber();
        switch (sign->second) {
            case '+': return Value(left + right);
            case '-': return Value(left - right);
            case '*': return Value(left * right);
            default: return Value(left / right);
        }
    }
    return std::nullopt;
}

/// Takes from the front of `text` up to `length`, and one character more.
std::string_view takeThrough(std::string_view& text, size_t length) {
    const std::string_view taken = text.substr(0, length);
    // Without a separator `length` is npos: the whole text is taken, and the minimum keeps the cut
    // within what is there.
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

std::string_view takeName(std::string_view& text) {
    // The sign that ends the name stays in `text`, since evaluate's loop chooses its next step by
    // it.
    const std::string_view name = text.substr(0, text.find_first_of(".[("));
    text.remove_prefix(name.size());
    return name;
}

std::vector<Value> evaluateEach(std::string_view list) {
    std::vector<Value> values;
    while (!list.empty()) values.push_back(evaluate(takeThrough(list, findOutside(list, ","))));
    return values;
}

std::string textOf(DisplayObject& display) {
    return display.hasMember("text") ? display.getMember("text").str() : "";
}

using Test = std::function<bool(DisplayObject&)>;

Ref<DisplayObject> findInside(const Ref<DisplayObject>& display, const Test& test) {
    const auto container = display.as<Sprite>();
    if (!container) return nullptr;
    for (const auto& child : container->childrenFromTop()) {
        // A hidden container hides its whole branch, so nothing below it is tested.
        if (!child->visible()) continue;
        if (test(*child)) return child;
        if (auto found = findInside(child, test)) return found;
    }
    return nullptr;
}

Ref<DisplayObject> findOnShow(const Test& test) {
    if (auto native = findInside(NativeStage::instance(), test)) return native;
    return Screen::current() ? findInside(Screen::current()->stage(), test) : nullptr;
}

Test hasPath(std::string_view path) {
    const std::string name = text::afterLast(path, "/");
    if (name == path) return [name](DisplayObject& display) { return display.name == name; };

    // Any ancestor may match, not just the parent: `a/b/c` accepts a `c` anywhere under a `b` that
    // is itself anywhere under an `a`. The lambda keeps its own copy of the name, so the test can
    // outlive `path`.
    return [name, isOuter = hasPath(text::beforeLast(path, "/"))](DisplayObject& display) {
        if (display.name != name) return false;
        for (auto outer = display.parent(); outer; outer = outer->parent()) {
            if (isOuter(*outer)) return true;
        }
        return false;
    };
}

}  // namespace

Value evaluate(std::string_view expression) {
    expression = text::trimmedView(expression);
    if (auto reckoned = reckon(expression)) return *reckoned;
    Value value;
    // Text that is no JSON may still be a class path, so a failed parse only leads on to the next
    // reading.
    if (guardQuietly([&] { value = json::parse(expression); })) return value;

    const std::string_view className = takeName(expression);
    value = ClassInfo::findShort(className);
    if (!value) fail("no class is listed as \"{}\"", className);
    while (!expression.empty()) {
        const char step = expression[0];
        expression.remove_prefix(1);
        if (step == '.') {
            value = value[takeName(expression)];
        } else if (step == '[') {
            value = value.get(evaluate(takeThrough(expression, findOutside(expression, "]"))));
        } else {
            value = value.apply(evaluateEach(takeThrough(expression, findOutside(expression, ")"))));
        }
    }
    return value;
}

void assign(std::string_view statement) {
    const std::string path = text::before(statement, " = ");
    // `A.b.c = 5` evaluates `A.b` and sets `c` on it, so the last step of the path has to be a
    // `.member`.
    evaluate(text::beforeLast(path, "."))
        .set(text::afterLast(path, "."), evaluate(text::after(statement, " = ")));
}

bool holds(std::string_view condition, std::string& seen) {
    using Comparison = bool (*)(const Value&, const Value&);
    static constexpr std::pair<std::string_view, Comparison> kComparisons[] = {
        {" == ", [](const Value& a, const Value& b) { return a == b; }},
        {" != ", [](const Value& a, const Value& b) { return a != b; }},
        {" <= ", [](const Value& a, const Value& b) { return a.toNumber() <= b.toNumber(); }},
        {" >= ", [](const Value& a, const Value& b) { return a.toNumber() >= b.toNumber(); }},
        {" < ", [](const Value& a, const Value& b) { return a.toNumber() < b.toNumber(); }},
        {" > ", [](const Value& a, const Value& b) { return a.toNumber() > b.toNumber(); }},
    };
    // The comparison is split off before any arithmetic, so it binds loosest: `2 + 3 > 4` compares
    // 5 with 4. The blanks keep ` < ` from matching inside ` <= `.
    for (const auto& [sign, compare] : kComparisons) {
        const size_t at = findOutside(condition, sign);
        if (at == npos) continue;
        const Value left = evaluate(condition.substr(0, at));
        // Filled before the right side is evaluated, so that it is there even if that fails.
        seen = left.toText();
        return compare(left, evaluate(condition.substr(at + sign.size())));
    }
    const Value value = evaluate(condition);
    seen = value.toText();
    return value.truthy();
}

Ref<DisplayObject> findByName(std::string_view path) {
    return findOnShow(hasPath(path));
}

Ref<DisplayObject> findByText(std::string_view part) {
    return findOnShow([part](DisplayObject& display) { return text::contains(textOf(display), part); });
}

void visitOnShow(const std::function<void(DisplayObject&)>& visit) {
    findOnShow([&](DisplayObject& display) {
        visit(display);
        return false;
    });
}

Point middleOf(const DisplayObject& display) {
    const Rect own = display.localBounds();
    const Point middle = display.localToGlobal({own.x + own.width / 2, own.y + own.height / 2});
    // Points on the native stage are the window's already; those of any other display go through
    // the current screen, which must then exist.
    return display.stage() == NativeStage::instance() ? middle : Screen::current()->toNative(middle);
}

std::string describeScreen() {
    std::string lines;
    visitOnShow([&](DisplayObject& display) {
        if (display.name.empty() && textOf(display).empty()) return;
        // One blank for each ancestor, including those left out for having neither name nor text,
        // so the indent shows the real depth.
        for (auto outer = display.parent(); outer; outer = outer->parent()) lines += " ";
        lines += fmt::format("{} ({}) {}\n", display.name, display.className(), textOf(display));
    });
    return lines;
}

}  // namespace quorin::play
