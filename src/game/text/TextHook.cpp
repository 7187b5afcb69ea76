/*
 * Splits a call written in a text into a name and text arguments, and later makes that call on the
 * owner's script object.
 */
#include "game/text/TextHook.h"

#include "runtime/Function.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

namespace quorin {

TextHook TextHook::parse(std::string_view value) {
    const size_t open = value.find('(');
    if (open == value.npos || open == 0) return {std::string(value), {}};

    TextHook hook{text::trim(value.substr(0, open)), {}};
    // From "show('a',3)" the slice leaves "'a',3" without the closing bracket, which splits into
    // "'a'" and "3".
    for (std::string argument : text::split(text::slice(value.substr(open + 1), 0, -1), ",")) {
        if (argument.starts_with('\'') || argument.starts_with('"')) argument = text::slice(argument, 1, -1);
        // Blank arguments are dropped, so "show()" has none.
        if (!text::trimmedView(argument).empty()) hook.argas.emplace_back(argument);
    }
    return hook;
}

void TextHook::call(const Value& scriptObj, const Value& first) const {
    guardQuietly([&] {
        const Function function = scriptObj.opt(name).asFunction();
        if (!function) return;
        if (first.isAbsent()) return void(function.apply(argas));
        // Works on a copy, as `argas` must stay without `first` for the second attempt.
        std::vector<Value> arguments = argas;
        arguments.insert(arguments.begin(), first);
        // A hook that takes only the text's own arguments is called without the element.
        applyFitting(function, {arguments, argas});
    });
}

}  // namespace quorin
