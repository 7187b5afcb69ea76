#include <algorithm>

#include "parse/Nesting.h"
#include "parser/Builtins.h"
#include "runtime/Strings.h"

namespace quorin::builtins {
namespace {

struct NamedMethod {
    Key name;
    Method method;
};

Value argument(Args given, size_t index) {
    return index < given.size() ? given[index] : Value();
}

Args from(Args given, size_t index) {
    return given.subspan(std::min(index, given.size()));
}

/// A position or count. One beyond the range of an int is clamped, where `toInt` would wrap it.
int whole(Args given, size_t index, int fallback = 0) {
    const Value value = argument(given, index);
    if (value.isUndefined()) return fallback;
    return static_cast<int>(std::clamp<int64_t>(toInt64(value.toNumber()), -text::kToEnd, text::kToEnd));
}

std::string firstText(Args given) {
    return argument(given, 0).toText();
}

// Texts.

Value charCodeAt(const Value& self, Args given) {
    const int unit = text::charCodeAt(self.view(), whole(given, 0));
    return unit < 0 ? kNaN : unit;
}

Value split(const Value& self, Args given) {
    if (argument(given, 0).isUndefined()) return Value::list({self});
    std::vector<std::string> pieces = text::split(self.view(), firstText(given));
    const int limit = whole(given, 1, text::kToEnd);
    if (limit >= 0 && std::cmp_less(limit, pieces.size())) pieces.resize(limit);
    return pieces;
}

Value concatTexts(const Value& self, Args given) {
    std::string joined(self.view());
    for (const Value& tail : given) text::append(joined, tail.toText());
    return joined;
}

constexpr NamedMethod kTextMethods[] = {
    {"charAt", [](const Value& self, Args a) -> Value { return text::charAt(self.view(), whole(a, 0)); }},
    {"charCodeAt", charCodeAt},
    {"indexOf",
     [](const Value& self, Args a) -> Value {
         return text::indexOf(self.view(), firstText(a), whole(a, 1));
     }},
    {"lastIndexOf",
     [](const Value& self, Args a) -> Value {
         return text::lastIndexOf(self.view(), firstText(a), whole(a, 1, text::kToEnd));
     }},
    {"substring",
     [](const Value& self, Args a) -> Value {
         return text::substring(self.view(), whole(a, 0), whole(a, 1, text::kToEnd));
     }},
    {"substr",
     [](const Value& self, Args a) -> Value {
         return text::substr(self.view(), whole(a, 0), whole(a, 1, text::kToEnd));
     }},
    {"slice",
     [](const Value& self, Args a) -> Value {
         return text::slice(self.view(), whole(a, 0), whole(a, 1, text::kToEnd));
     }},
    {"split", split},
    {"concat", concatTexts},
    {"replace",
     [](const Value& self, Args a) -> Value {
         return text::replaceFirst(self.view(), firstText(a), argument(a, 1).toText());
     }},
    {"toLowerCase", [](const Value& self, Args) -> Value { return text::toLower(self.view()); }},
    {"toUpperCase", [](const Value& self, Args) -> Value { return text::toUpper(self.view()); }},
};

// Numbers.

Value numberToFixed(const Value& self, Args given) {
    constexpr int kMostDecimals = 20;
    return toFixed(self.toNumber(), std::clamp(whole(given, 0), 0, kMostDecimals));
}

Value numberToString(const Value& self, Args given) {
    const int radix = whole(given, 0, 10);
    if (radix < 2 || radix > 36) fail("radix {} is out of range", radix);
    return radix == 10 ? self.toText() : toText(self.toNumber(), radix);
}

constexpr NamedMethod kNumberMethods[] = {{"toFixed", numberToFixed}, {"toString", numberToString}};

// Lists.

List& listOf(const Value& self) {
    return *self.peek<List>();
}

/// A position in a list, counted from its end when negative.
int position(const Value& self, int index) {
    return index < 0 ? std::max(self.size() + index, 0) : std::min(index, self.size());
}

Value insertAll(const Value& self, int index, Args items) {
    for (const Value& item : items) listOf(self).insert(index++, item);
    return self.size();
}

Value copyRange(const Value& self, int start, int end) {
    const auto copy = make<List>();
    for (int index = start; index < end; ++index) copy->push(listOf(self).at(index));
    return copy;
}

Value sliceList(const Value& self, Args given) {
    return copyRange(self, position(self, whole(given, 0)), position(self, whole(given, 1, self.size())));
}

Value splice(const Value& self, Args given) {
    const int start = position(self, whole(given, 0));
    const int count = given.empty() ? 0 : std::clamp(whole(given, 1, self.size()), 0, self.size() - start);
    const Value removed = copyRange(self, start, start + count);
    for (int index = start + count - 1; index >= start; --index) listOf(self).removeAt(index);
    insertAll(self, start, from(given, 2));
    return removed;
}

Value concatLists(const Value& self, Args given) {
    const Value joined = self.shallowCopy();
    for (const Value& more : given) {
        insertAll(joined, joined.size(), more.isList() ? listOf(more).snapshot() : std::vector{more});
    }
    return joined;
}

Value lastIndexInList(const Value& self, Args given) {
    const int start = whole(given, 1, self.size());
    int index = start < 0 ? self.size() + start : std::min(start, self.size() - 1);
    while (index >= 0 && !listOf(self).at(index).same(argument(given, 0))) --index;
    return std::max(index, -1);
}

Value reverse(const Value& self, Args) {
    listOf(self).reverse();
    return self;
}

/// By a function that answers below 0 for "the first goes first", or else by text form.
Value sort(const Value& self, Args given) {
    const Function compare = argument(given, 0).asFunction();
    listOf(self).sort([&](const Value& a, const Value& b) {
        return compare ? compare(a, b).toNumber() < 0 : text::compare(a.toText(), b.toText()) < 0;
    });
    return self;
}

constexpr NamedMethod kListMethods[] = {
    {"push", [](const Value& self, Args a) { return insertAll(self, self.size(), a); }},
    {"pop", [](const Value& self, Args) { return listOf(self).pop(); }},
    {"unshift", [](const Value& self, Args a) { return insertAll(self, 0, a); }},
    {"shift", [](const Value& self, Args) { return listOf(self).shift(); }},
    {"indexOf",
     [](const Value& self, Args a) -> Value {
         return listOf(self).indexOf(argument(a, 0), position(self, whole(a, 1)));
     }},
    {"lastIndexOf", lastIndexInList},
    {"join",
     [](const Value& self, Args a) -> Value { return listOf(self).join(argument(a, 0).textOr(",")); }},
    {"slice", sliceList},
    {"splice", splice},
    {"concat", concatLists},
    {"reverse", reverse},
    {"sort", sort},
};

// Functions. Each is bound to its receiver already, so the first argument goes unused.

constexpr NamedMethod kFunctionMethods[] = {
    {"call", [](const Value& self, Args a) { return self.apply(from(a, 1)); }},
    {"apply",
     [](const Value& self, Args a) { return self.apply(fromValue<std::vector<Value>>(argument(a, 1))); }},
};

constexpr NamedMethod kCommonMethods[] = {
    {"toString", [](const Value& self, Args) -> Value { return self.toText(); }},
    {"hasOwnProperty", [](const Value& self, Args a) -> Value { return self.has(firstText(a)); }},
};

std::span<const NamedMethod> methodsOf(Kind kind) {
    switch (kind) {
        case Kind::Text: return kTextMethods;
        case Kind::Number: return kNumberMethods;
        case Kind::List: return kListMethods;
        case Kind::Function: return kFunctionMethods;
        default: return {};
    }
}

Method findIn(std::span<const NamedMethod> table, Key name) {
    const auto found = std::ranges::find(table, name, &NamedMethod::name);
    return found == table.end() ? nullptr : found->method;
}

}  // namespace

Method findMethod(const Value& self, Key name) {
    const Method method = findIn(methodsOf(self.kind()), name);
    return method ? method : findIn(kCommonMethods, name);
}

Value callMethod(Method method, const Value& self, Args arguments) {
    // `call`, `apply` and `sort` can be made to call one another with no script method in between.
    const Nesting nesting;
    return method(self, arguments);
}

Value boundMethod(const Value& self, Key name) {
    const Method method = findMethod(self, name);
    if (!method) return {};
    return Function([method, self](Args arguments) { return callMethod(method, self, arguments); });
}

}  // namespace quorin::builtins
