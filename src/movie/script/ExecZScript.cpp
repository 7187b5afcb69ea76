/*
 * Turns the script text of a clip's frames into class instances, one for each frame index, and
 * passes the clip's events on to the hooks that they declare. `exeScript` finds or makes the
 * instance and `begin` enters it in the lists for repeated hooks; other events go to the script of
 * a given index or of the present frame. All hosts share one state: compiled classes, global
 * variables, their listeners and the list of live hosts. `dispose` moves a host's scripts to the
 * retired list, and `disposeAll` ends those too and resets the interpreter.
 */
#include "movie/script/ExecZScript.h"

#include <algorithm>

#include "movie/clip/ZClip.h"
#include "parser/Script.h"
#include "platform/display/NativeStage.h"
#include "runtime/ClassInfo.h"
#include "tooles/ListenerList.h"
#include "tooles/Log.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Every frame script is a class of this name, which it holds only while an instance is made.
constexpr std::string_view kScriptClass = "ZscriptClass";

struct Shared {
    bool isInit = false;
    Value gobj;
    ListenerList valueChangeV;
    // These are strong references, so a host lives at least until its `dispose` takes it off the
    // list.
    std::vector<Ref<ExecZScript>> execCatch;
    /// The compiled classes by their text.
    std::map<std::string, Ref<GenTree>, std::less<>> branchCatch;
    /// The scripts of disposed hosts. Their timers and published functions still work until the scene ends.
    std::vector<Weak<DY>> retired;
};

/// Never destroyed, since clips may outlive the other statics.
Shared& shared() {
    static auto& state = *new Shared;
    return state;
}

/// The script begins on the first line, so that an error names the line that its author sees.
std::string wrapInClass(std::string_view script) {
    // The line break before the last brace keeps a script that ends in a `//` comment from
    // swallowing that brace. Doubled braces are how fmt writes a single one.
    return fmt::format(
        "class {0}{{var zmc;var zobj;var exec;var gobj;var pluginObj;"
        "function {0}(_zmc,_zobj,_exec,_gobj,_pluginObj){{"
        "zmc=_zmc;zobj=_zobj;exec=_exec;gobj=_gobj;pluginObj=_pluginObj;}}{1}\n}}",
        kScriptClass, script);
}

void retire(const Ref<DY>& script) {
    auto& retired = shared().retired;
    // Dead entries are swept only when the vector is full and would have to grow, so most calls
    // just append.
    if (retired.size() == retired.capacity())
        std::erase_if(retired, [](const auto& weak) { return !weak.lock(); });
    retired.emplace_back(script);
}

const auto kClass = defineClass<ExecZScript>("movie.ExecZScript")
                        .property("zmc", &ExecZScript::zmc)
                        .property("zobj", &ExecZScript::zobj)
                        .method("getCurrZScript", &ExecZScript::getCurrZScript)
                        .method("exeScript", &ExecZScript::exeScript)
                        .method("frameComplete", &ExecZScript::frameComplete)
                        .method("onUnderAttack", &ExecZScript::onUnderAttack)
                        .method("onShake", &ExecZScript::onShake)
                        .method("dispose", &ExecZScript::dispose)
                        .method("log", &ExecZScript::log)
                        .staticProperty("gobj", &ExecZScript::gobj, &ExecZScript::setGobj)
                        .staticFunction("getValue", &ExecZScript::getValue)
                        .staticFunction("setValue", &ExecZScript::setValue)
                        .staticFunction("addValueChange", &ExecZScript::addValueChange)
                        .staticFunction("removeValueChange", &ExecZScript::removeValueChange);

}  // namespace

void ExecZScript::construct(const Ref<DisplayObject>& zmc) {
    // The first host sets up the interpreter; later ones find the flag already true.
    if (!std::exchange(shared().isInit, true)) Script::init(NativeStage::instance());

    zmc_ = zmc;
    zobj_ = zmc->getMember("zobj");
    if (zobj_.isAbsent()) {
        zobj_ = Value::record();
        // Written back only to a clip that declares the member. For other clips the new record
        // lives in this host alone.
        if (zmc->hasMember("zobj")) zmc->setMember("zobj", zobj_);
    }
    shared().execCatch.emplace_back(this);
}

void ExecZScript::dispose() {
    if (isDisposed()) return;

    // First, since a hook may well dispose the clip, and with it this host again.
    Object::dispose();
    std::erase(shared().execCatch, this);
    if (const auto clip = zmc())
        clip->removeEventListener(ZClip::EVENT_ENTER_FRAME, bind(&ExecZScript::enterFrameHandle));
    enterFrameScripts_.clear();
    underAttackScripts_.clear();
    // The map is emptied before the hooks run, so a hook that calls back into this host cannot
    // disturb the loop.
    for (const auto& [index, script] : std::exchange(zscriptObj_, {})) {
        // Calls `callGuarded` directly, because `callHook` refuses once the host counts as
        // disposed, which it does by now.
        if (script->rootnode().hasMethod("dispose")) callGuarded(*script, "dispose", {});
        retire(script);
    }
}

void ExecZScript::log(std::string_view str, Severity type) {
    Log::debug(str, type);
}

// Running a frame's script.

void ExecZScript::exeScript(std::string_view str, int index) {
    if (isDisposed()) return;

    // The instance is kept by index, so `str` matters only until the frame has one; later plays
    // reuse it with its variables.
    Ref<DY> script = scriptOf(index);
    if (!script) {
        script = instantiate(str);
        if (!script) return;

        // Stored before `begin`, so that a hook which asks for this frame's script already finds
        // it.
        zscriptObj_.emplace(index, script);
        begin(script);
    }
    callHook(script, "onFrame");
}

/// Null after a failure, which leaves the frame to try again when it is next played.
Ref<DY> ExecZScript::instantiate(std::string_view str) {
    const std::string className(kScriptClass);
    Ref<DY> script;
    try {
        auto& compiled = shared().branchCatch;
        // Keyed by the text, so clips with the same frame script share one compiled class. Text
        // that fails to compile throws before it is stored.
        auto known = compiled.find(str);
        if (known == compiled.end())
            known = compiled.emplace(str, Script::LoadFromString(wrapInClass(str))).first;

        // All compiled classes bear the same name, so the right one must be registered just before
        // `Script::New` looks it up.
        GenTree::Branch[className] = known->second;
        // The order must match the constructor parameters that `wrapInClass` writes.
        const Value arguments[] = {zmc(), zobj_, this, gobj(), Util::pluginObj};
        script = Script::New(className, arguments);
    } catch (const std::exception& error) {
        log(error.what());
    }
    // Reached after a caught failure as well, so the shared name does not stay registered.
    GenTree::Branch.erase(className);
    return script;
}

// A new script hears `onEnterFrame` first, then `onStart`, and last `onFrame` from `exeScript`, as
// far as it declares them.
void ExecZScript::begin(const Ref<DY>& script) {
    if (script->rootnode().hasMethod("onUnderAttack")) underAttackScripts_.push_back(script);
    if (script->rootnode().hasMethod("onEnterFrame")) {
        callHook(script, "onEnterFrame");
        // The hook may have disposed the host, and going on would refill a list that `dispose` has
        // cleared.
        if (isDisposed()) return;

        zmc()->addEventListener(ZClip::EVENT_ENTER_FRAME, bind(&ExecZScript::enterFrameHandle));
        enterFrameScripts_.push_back(script);
    }
    callHook(script, "onStart");
}

Ref<DY> ExecZScript::scriptOf(int index) const {
    const auto found = zscriptObj_.find(index);
    return found != zscriptObj_.end() ? found->second : nullptr;
}

Ref<DY> ExecZScript::getCurrZScript() const {
    // The clip is held weakly and may be gone, in which case there is no present frame to look up.
    const auto clip = zmc();
    return clip ? scriptOf(clip->getMember("currFrame").toInt()) : nullptr;
}

// Hooks.

Value ExecZScript::callGuarded(DY& script, Key method, Args arguments, Severity level) {
    try {
        return script.callMember(method, arguments);
    } catch (const std::exception& error) {
        log(error.what(), level);
        return {};
    }
}

Value ExecZScript::callHook(const Ref<DY>& script, Key hook, Args arguments) {
    if (!script || isDisposed() || !script->rootnode().hasMethod(hook)) return {};
    return callGuarded(*script, hook, arguments);
}

void ExecZScript::enterFrameHandle() {
    // Walks a reversed copy, newest script first, since a hook may start another script or dispose
    // the host and so change the list. After a disposal `callHook` skips the rest.
    for (const auto& script : Scripts(enterFrameScripts_.rbegin(), enterFrameScripts_.rend()))
        callHook(script, "onEnterFrame");
}

void ExecZScript::frameComplete(int index) {
    callHook(scriptOf(index), "onFrameComplete");
}

bool ExecZScript::onUnderAttack(const Value& zg, const Value& area, const Value& u_area,
                                const Value& effectObj) {
    const Value arguments[] = {zg, area, u_area, effectObj};
    bool isSilent = false;
    for (const auto& script : Scripts(underAttackScripts_.rbegin(), underAttackScripts_.rend()))
        isSilent |= callHook(script, "onUnderAttack", arguments).truthy();
    return isSilent;
}

void ExecZScript::onShake() {
    callHook(getCurrZScript(), "onShake");
}

void ExecZScript::onHit(const Value& area, const Value& worldArea, const Value& attacker) {
    const Value arguments[] = {area, worldArea, attacker};
    // A disposed host has no scripts left in its map, so this finds null and calls nothing.
    if (const auto script = getCurrZScript()) callGuarded(*script, "onHit", arguments, Log::ERROR);
}

void ExecZScript::onAreaAction(std::string_view areaName, bool isIn, const Value& actor, const Value& area) {
    const Value arguments[] = {areaName, isIn, actor, area};
    if (const auto script = getCurrZScript()) callGuarded(*script, "onAreaAction", arguments);
}

// What all scripts share.

Value ExecZScript::gobj() {
    if (shared().gobj.isAbsent()) shared().gobj = Value::record();
    return shared().gobj;
}

void ExecZScript::setGobj(const Value& gobj) {
    shared().gobj = gobj;
}

Value ExecZScript::getValue(Key key) {
    return gobj()[key];
}

void ExecZScript::setValue(Key key, const Value& val) {
    // An equal value is neither stored nor announced.
    if (getValue(key) == val) return;

    // Stored before the listeners are told, so one that reads the key gets the new value.
    gobj().set(key, val);
    shared().valueChangeV.notify({key});
}

void ExecZScript::addValueChange(const Function& fun) {
    shared().valueChangeV.add(fun);
}

void ExecZScript::removeValueChange(const Function& fun) {
    shared().valueChangeV.remove(fun);
}

std::vector<Ref<ExecZScript>> ExecZScript::execCatch() {
    return shared().execCatch;
}

void ExecZScript::initExecCatch() {
    // A copy, because each `dispose` removes its host from the shared list. It also keeps the
    // hosts alive during the loop, and the guard around each call lets the rest go on after a
    // failure.
    const auto hosts = execCatch();
    std::for_each(hosts.rbegin(), hosts.rend(),
                  [](const auto& host) { guardQuietly([&] { host->dispose(); }); });
}

void ExecZScript::disposeAll() {
    // Hosts go first: their `dispose` hooks still need the variables and the interpreter, and
    // their scripts join the retired list that is emptied next.
    initExecCatch();
    Shared& state = shared();
    // A script that has put one of its functions into its variables holds itself.
    for (const auto& weak : std::exchange(state.retired, {}))
        if (const auto script = weak.lock()) script->dispose();

    state.branchCatch.clear();
    state.gobj = nullptr;
    state.valueChangeV.clear();
    Script::reset(NativeStage::instance());
    // The interpreter has just been reset, so the next host must not initialise it again, even if
    // none was made before.
    state.isInit = true;
}

}  // namespace quorin
