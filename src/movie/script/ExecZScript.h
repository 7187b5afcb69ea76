#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "runtime/Guard.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class DY;

/// Runs the frame scripts of one frame clip or skeleton clip, and is what they know as `exec`.
///
/// A frame's text is the body of a script class, which gets one instance for each clip and frame. The host
/// calls the hooks that it declares: onStart, onFrame, onEnterFrame, onFrameComplete, onUnderAttack, onShake,
/// onHit, onAreaAction and dispose. A script's failure is logged, and goes no further.
class ExecZScript : public Object {
public:
    /// Gives the clip its variables, the member `zobj`, when it has none.
    void construct(const Ref<DisplayObject>& zmc);
    /// Calls the scripts' `dispose` hooks. None of their hooks runs after that.
    void dispose() override;

    /// The clip; null once nothing else holds it.
    Ref<DisplayObject> zmc() const { return zmc_.lock(); }
    /// The variables that all scripts of the clip share.
    const Value& zobj() const { return zobj_; }
    /// The script of the clip's present frame, or null.
    Ref<DY> getCurrZScript() const;

    /// That frame is played, and has the script text `str`.
    void exeScript(std::string_view str, int index);
    /// Normal play leaves that frame.
    void frameComplete(int index);
    /// The clip's actor is hit by `zg`. True makes the hit silent. Scripts may put another `libObj` and
    /// `mcName` into `effectObj`.
    bool onUnderAttack(const Value& zg, const Value& area, const Value& u_area, const Value& effectObj);
    void onShake();
    /// An attack has hit, or an actor has entered or left, a world area of the clip.
    void onHit(const Value& area, const Value& worldArea, const Value& attacker);
    void onAreaAction(std::string_view areaName, bool isIn, const Value& actor, const Value& area);

    void log(std::string_view str, Severity type = Severity::Plain);

    // What all scripts share.

    /// The global script variables. After `setGobj(nullptr)` the next read makes new ones.
    static Value gobj();
    static void setGobj(const Value& gobj);
    static Value getValue(Key key);
    /// Unlike a write to `gobj`, this tells the listeners, as `fun(key)`, when the value has changed.
    static void setValue(Key key, const Value& val);
    static void addValueChange(const Function& fun);
    static void removeValueChange(const Function& fun);

    /// The live hosts, oldest first.
    static std::vector<Ref<ExecZScript>> execCatch();
    /// Disposes them, newest first.
    static void initExecCatch();
    /// For a scene change: also forgets the variables, their listeners and all that was compiled.
    static void disposeAll();

private:
    using Scripts = std::vector<Ref<DY>>;

    Ref<DY> scriptOf(int index) const;
    Ref<DY> instantiate(std::string_view str);
    void begin(const Ref<DY>& script);
    /// Does nothing when there is no script, or when it does not declare the hook.
    Value callHook(const Ref<DY>& script, Key hook, Args arguments = {});
    Value callGuarded(DY& script, Key method, Args arguments, Severity level = Severity::Plain);
    void enterFrameHandle();

    Weak<DisplayObject> zmc_;
    Value zobj_;
    /// By frame index.
    std::map<int, Ref<DY>> zscriptObj_;
    Scripts enterFrameScripts_;
    Scripts underAttackScripts_;
};

}  // namespace quorin
