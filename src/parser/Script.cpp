/*
 * Holds the interpreter's shared state and offers the ways to run code in it. `init` builds the
 * global class and its one instance; until then, running code fails. Code without arguments runs
 * at the top level of that instance, and code with arguments runs as the body of an anonymous
 * method on it. Parsed trees are kept by their source text, so repeated code is parsed once until
 * `reset` clears everything.
 */
#include "parser/Script.h"

#include "parse/Lex.h"
#include "parser/Builtins.h"
#include "parser/ProxyFunc.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SafePath.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// The method that carries loose code with arguments ("niming": anonymous).
constexpr Key kAnonymousMethod = "__niming";

// `reset` replaces this as a whole, so a member added here is forgotten with the rest.
struct State {
    Value root = nullptr;
    Ref<Record> defaults = make<Record>();
    /// The definitions found so far, and the names that the first look-up has failed for.
    Ref<Record> classes = make<Record>();
    Ref<Record> errores = make<Record>();
    Ref<DY> vm;
};

State state;

Ref<DY> globalInstance() {
    if (!state.vm) fail("the script interpreter is not initialised");
    return state.vm;
}

/// Runs top-level code, so that no jump or return is pending before it or after it.
Value runLoose(const Ref<GNode> code) {
    // The destructor pops the state even when the code throws. The slot and `code` hold counted
    // references of their own, so the instance and the tree outlive a `reset` made by the running
    // code.
    struct JumpSlot {
        JumpSlot() { global->pushstate(); }
        ~JumpSlot() { global->popstate(); }
        const Ref<DY> global = globalInstance();
    } const slot;
    return slot.global->executeST(*code);
}

/// The tree of `code`, read into the global class on its first use.
Ref<GNode> parseOnce(const std::string& code, Ref<GNode> (GenTree::*read)(const Lex&)) {
    if (const auto cached = Lex::treecach.find(code); cached != Lex::treecach.end()) return cached->second;
    const auto node = (globalInstance()->rootnode().*read)(Lex(code));
    // Stored after the parse, so code whose parse throws is not remembered.
    Lex::treecach.emplace(code, node);
    return node;
}

Value runAsMethod(std::string_view body, Args arguments) {
    // Doubled braces stand for literal ones: the body `return args[0];` becomes `function
    // __niming(args){return args[0];}`. The arguments arrive as one list in that single parameter.
    const std::string code = fmt::format("function {}(args){{{}}}", kAnonymousMethod, body);
    const auto method = parseOnce(code, &GenTree::declare);
    const auto global = globalInstance();
    // Other code may have taken the name since.
    if (method->gtype == GNodeType::FunDecl) global->rootnode().addMethod(method);
    const Value args = make<List>(std::vector<Value>(arguments.begin(), arguments.end()));
    return global->call(kAnonymousMethod, Args(&args, 1));
}

std::string returning(std::string_view expression) {
    return fmt::format("return {};", expression);
}

}  // namespace

void Script::init(const Value& root, std::string_view code) {
    setRoot(root);
    for (const auto& [name, value] : builtins::defaultApi().entries()) addAPI(name, value);

    const auto globalClass = LoadFromString(code.empty() ? fmt::format("class {}{{}}", kGlobalClass) : code);
    // Registered before `New`, which goes by the class's name.
    GenTree::Branch[std::string(kGlobalClass)] = globalClass;
    state.vm = New(globalClass->name);
}

void Script::reset(const Value& root) {
    const Value newRoot = root;  // `root` may be the one that is about to be forgotten.
    // These must be emptied together: the function values keep old instances alive, and the cached
    // trees were read into the old global class. Entries made through `addAPI` go too, and `init`
    // puts back just the built-in ones.
    GenTree::Branch.clear();
    ProxyFunc::clearCache();
    Lex::treecach.clear();
    state = {};
    init(newRoot);
}

const Value& Script::root() {
    return state.root;
}

void Script::setRoot(const Value& root) {
    state.root = root;
}

const Record& Script::defaults() {
    return *state.defaults;
}

void Script::addAPI(Key name, const Value& value) {
    state.defaults->set(name, value);
}

Value Script::getDef(Key name) {
    if (Value known = state.classes->get(name)) return known;

    // The built-in definitions never change, but a module that loads later can bring engine classes.
    const bool isFirstLookUp = !state.errores->has(name);
    // A name that has missed once asks `engineClass` alone from then on. When that succeeds, the
    // entry in `classes` answers first and the mark in `errores` no longer matters.
    Value definition = isFirstLookUp ? builtins::definition(name) : builtins::engineClass(name);
    if (definition) {
        state.classes->set(name, definition);
    } else if (isFirstLookUp) {
        state.errores->set(name, true);
    }
    return definition;
}

Ref<GenTree> Script::LoadFromString(std::string_view code) {
    if (code.empty()) return make<GenTree>();
    Lex lex(code);
    lex.dropVisibility();
    return make<GenTree>(lex);
}

Ref<DY> Script::New(std::string_view name, Args arguments) {
    GenTree::hasScript(name);
    return make<DY>(name, arguments);
}

const Ref<DY>& Script::vm() {
    return state.vm;
}

Function Script::getFunc(Key name) {
    return ProxyFunc::getAFunc(*globalInstance(), name);
}

Value Script::declare(std::string_view code, std::string_view clname) {
    // A true answer has to mean that `Branch` holds the class, since the entry is used directly
    // below. The code is read into that class but runs on the global instance.
    if (!GenTree::hasScript(clname)) return {};
    return runLoose(GenTree::Branch.find(clname)->second->declares(Lex(code)));
}

Value Script::eval(std::string_view code, Args arguments) {
    // With 4 as the argument, `args[0] + 1` runs as `return args[0] + 1;` inside the method and
    // gives 5.
    if (!arguments.empty()) return runAsMethod(returning(code), arguments);
    return runLoose(parseOnce(returning(code), &GenTree::declare));
}

Value Script::execute(std::string_view code, Args arguments) {
    if (!arguments.empty()) return runAsMethod(code, arguments);
    return runLoose(parseOnce(std::string(code), &GenTree::declares));
}

Value Script::decode(std::string_view text) {
    // Parsed anew on each call, so decoded texts do not pile up in the cache of `parseOnce`.
    return runLoose(globalInstance()->rootnode().declare(Lex(returning(text), true)));
}

Value Script::globalMember(Key name) {
    // Gives an empty value instead of failing while `vm` is null, which is still so while `init`
    // is creating the global instance.
    return state.vm ? state.vm->getMember(name) : Value();
}

void Script::print(std::string_view text) {
    if (output) {
        output(text);
    } else {
        trace(text);
    }
}

MaybeText Script::readClassFile(std::string_view className) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string folder = File(Folders::application()).child(scriptdir).nativePath();
    const MaybeText path = tryJoinSafely(folder, fmt::format("{}{}", className, kExtension));
    MaybeText code = path ? File(*path).readIfExists() : std::nullopt;
    // The UTF-8 mark is no part of the code and would otherwise come before its first token.
    if (code && code->starts_with(kByteOrderMark)) code->erase(0, kByteOrderMark.size());
    return code;
}

}  // namespace quorin
