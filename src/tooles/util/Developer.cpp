/*
 * Carries out text commands and takes signature texts apart. `test` clears the running game and
 * starts a scene, while `execPlugin` and `execCommand` look up a function by the first word and
 * call it through `callQuietly`. `parseClassDocStr` cuts a signature at its brackets and lets
 * `readHead`, `readParameters` and `readResult` fill one record in turn. `Halves` does most of the
 * cutting.
 */
#include "tooles/util/Developer.h"

#include <utility>
#include <vector>

#include "game/debug/DebugUDP.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("execPlugin", execPlugin)
                          .staticFunction("test", test)
                          .staticFunction("parseClassDocStr", parseClassDocStr);

/// A text in two: what precedes the first `mark`, and what follows it, if anything.
struct Halves {
    explicit Halves(std::string_view whole, std::string_view mark = " ")
        : first(text::before(whole, mark)),
          rest(text::contains(whole, mark) ? text::after(whole, mark) : "") {}

    std::string first;
    std::string rest;
};

/// What the test scene started last leaves behind.
std::vector<Function> testTeardowns;

Value callQuietly(const Function& function, Args arguments) {
    Value result = nullptr;
    if (function) guardQuietly([&] { result = function.apply(arguments); });
    return result;
}

/// "name:type=default description", of which all but the name may be missing.
Value parseParameter(std::string_view piece) {
    // "num:int=5 how much" is read from the left: the name "num" up to the colon, the type "int"
    // up to the equals sign, then "5" as the default and "how much" as the description. "num how
    // much" has only a name and a description.
    MaybeText name;
    MaybeText type;
    MaybeText defaultValue;
    std::string rest(piece);
    if (text::contains(piece, ":")) {
        name = text::trim(text::before(piece, ":"));
        rest = text::after(piece, ":");
    }

    // One word is left to read, and the description after it.
    MaybeText* word = &type;
    // What stands before the equals sign is the type if a colon has already given the name, else
    // it is the name itself.
    if (text::indexOf(rest, "=") > 0) {
        (name ? type : name) = text::trim(text::before(rest, "="));
        rest = text::trim(text::after(rest, "="));
        word = &defaultValue;
    } else if (!name) {
        // A piece after a comma may begin with a blank, at which `Halves` would cut and leave the
        // name empty.
        rest = text::trim(rest);
        word = &name;
    }
    const Halves words(rest);
    *word = words.first;
    const std::string desc = text::trim(words.rest);
    return Value::record({{"name", name},
                          {"type", type},
                          {"def_optional", defaultValue},
                          {"desc", desc.empty() ? nullptr : Value(desc)}});
}

/// "name description"
void readHead(const Value& doc, std::string_view head) {
    const Halves words(text::trim(head));
    doc.set("name", words.first);
    auto desc = text::split(words.rest, " ");
    // Runs of blanks split into empty words; dropping them leaves single blanks in the
    // description.
    std::erase(desc, "");
    if (!desc.empty()) doc.set("desc", text::join(desc, " "));
}

void readParameters(const Value& doc, std::string_view list) {
    // For "f()" the record gets no `parameterArr` at all.
    if (list.empty()) return;
    const Value parameters = Value::list();
    // Cuts at every comma, so neither a default value nor a description may contain one.
    for (const auto& piece : text::split(text::trim(list), ",")) parameters.push(parseParameter(piece));
    doc.set("parameterArr", parameters);
}

/// ":type description;"
void readResult(const Value& doc, std::string_view tail) {
    std::string desc(tail);
    doc.set("ret", "void");
    if (text::contains(tail, ":")) {
        const Halves words(text::after(tail, ":"));
        // Without a description the semicolon sticks to the type: ":Boolean;" gives "Boolean".
        doc.set("ret", text::trim(text::before(words.first, ";")));
        desc = words.rest;
    }
    desc = text::trim(text::beforeLast(desc, ";"));
    if (!desc.empty()) doc.set("retDesc", desc);
}

}  // namespace

void test(std::string_view parameter) {
    // Assets and world are guarded separately, so that a failure in one does not leave the other
    // standing.
    if (const auto assets = ZAssetManager::instance) guardQuietly([&] { assets->disposeAll(); });
    if (const auto world = ZWorld::instance) guardQuietly([&] { world->dispose(); });
    // An empty parameter only clears. The teardowns stay registered until a scene is named.
    if (parameter.empty()) return;
    // The list is emptied before the calls, so each teardown runs once, and one that is added
    // meanwhile waits for the next scene.
    for (const Function& teardown : std::exchange(testTeardowns, {})) guardQuietly([&] { teardown(); });

    const Halves words(parameter);
    const auto scene = getClassByString(words.first.empty() ? parameter : words.first);
    if (!scene) return;
    // A test scene sets itself up when it is made. One that refuses what it was given is made the other way.
    const std::string rest = text::trim(words.rest);
    const Value argument = rest.empty() ? Value() : Value(rest);
    const Value none = nullptr;
    // "a.B x" tries `create` with "x" and then with nothing; "a.B" tries it with nothing and then
    // with a single null.
    const Args first = argument ? Args(&argument, 1) : Args();
    const Args second = argument ? Args() : Args(&none, 1);
    if (!guardQuietly([&] { scene->create(first); })) guardQuietly([&] { scene->create(second); });
}

void addTestTeardown(const Function& teardown) {
    testTeardowns.push_back(teardown);
}

Value execPlugin(std::string_view str) {
    const auto words = text::split(str, " ");
    const std::vector<Value> arguments(words.begin() + 1, words.end());
    return callQuietly(plugin(words.front()), arguments);
}

Value execCommand(std::string_view str) {
    const Halves words(str);
    // Unlike in `execPlugin`, the rest is one parameter, blanks included, and an empty text if
    // there is none.
    const Value parameter = words.rest;
    const Value command = DebugUDP::getInstance()->commends[words.first];
    return callQuietly(command.opt("fun").asFunction(), Args(&parameter, 1));
}

Value parseClassDocStr(std::string_view str) {
    // At least one character must precede the bracket, as a signature needs a name.
    if (text::indexOf(str, "(") <= 0) return nullptr;

    const Value doc = Value::record();
    const Halves signature(str, "(");
    readHead(doc, signature.first);
    if (text::contains(signature.rest, ")")) readParameters(doc, text::before(signature.rest, ")"));
    readResult(doc, text::after(signature.rest, ")"));
    return doc;
}

}  // namespace quorin::Util
