#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Guard.h"
#include "runtime/Object.h"

namespace quorin {

class ApartLogic;
class DisplayObject;
class DY;
class GlowFilter;
class LoopHV;
class SoundChannel;
class Sprite;
class Tween;
class ZClip;
class ZGameSprite;
class ZParticleClip;
class ZWorld;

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

    // ---- What scripts call: actors, the world and the camera (script/Persons.cpp) ----
    //
    // Designer distances, speeds and sizes are multiplied by `powerScale` on the way. An operation that needs
    // the host's actor, or the world, does nothing without it.

    Ref<ZGameSprite> getCurrUser() const;
    /// Placed nowhere.
    Ref<ZGameSprite> newPerson(const Value& libObj, const MaybeText& mcName = {}) const;
    /// Reinforcements from the monster table, "id|id", just outside the camera on the side behind the host.
    void createPersons(const Value& mosterID, int maxNum = 3);
    /// Allies of the host's actor, each after its own random delay.
    void addPersons(std::string_view mcName, int num, const Value& libObj = {}, double delayRandTime = 500);
    void personSoundPlay(std::string_view soundName, const MaybeText& libName = {}, double volume = 2,
                         double playTimeout = 2000);
    /// Forward, the way the actor faces; the second argument has no effect.
    void move(double x, double y = 0);
    void propMove(double xp, double yp = 0, double gravity = 0, double force = 0, double ax = 0,
                  double ay = 0);
    void gotoPlayLabelPower(std::string_view label, double px, double py);
    /// The actor's own position strikes from now on.
    void hitPoint();
    /// Fades the host out and disposes it.
    void hiddenDispose(double hiddenTime, double delayTime = 0);
    /// The actor leaves through a teleport ("chuansong").
    void chuansong(const Ref<ZGameSprite>& zg);
    /// The colour of the blood of hits on `zm`, or on the first actor that the host holds; NaN for none.
    double getBloodColor(const Ref<ZClip>& zm = nullptr) const;

    Ref<ZWorld> getWorld() const;
    void checkWorldBorder();
    void updateFloor(const Ref<ZClip>& zm = nullptr);
    Value getWorldAreaById(const Value& id) const;
    void removeWorldArea(const Value& ao);
    void removeArea(const Value& ao);
    void setWorldAreaEnabled(const Value& id, bool enabled);
    void setWorldAreaDisable(const Value& id, bool disable);
    void setLightShadowVisible(std::string_view id, bool visible);
    void flushLight();
    Ref<LoopHV> loopDisplayHV(const Ref<DisplayObject>& d, bool isLoopH = false);
    double formatPower(double num) const;

    void cameraScale(double scale, double autoDelayBackTime = 1000, double time = 0.08,
                     double moveTime = 0.08);
    void shake(double num, double sp = 0, double s = kNaN, int shakeType = 0, double timeScale = 1,
               int fallHitNum = 0);
    /// A ripple at a named point of the host, or at the actor's middle, that holds the game for `time` ms.
    void playSoundWaveEffect(const MaybeText& pstr = {}, int type = 1, double time = 100);
    void showDisplayMapEffect(double x, double y, double ts = 10, double time = 1, double size = 200);

    // ---- What scripts call: effects, sound, time, displays and stores (script/Services.cpp) ----

    /// A shower over the whole screen of the one preset, "飘落".
    void stageParticle(std::string_view imgs, std::string_view type, double num = 10, double s = 1,
                       const Value& color = {}, const Value& blend = {}, double maxdelay = kNaN,
                       double ts = 2, double smax = 1, double smin = 0.5);
    Ref<ZParticleClip> createParticleClip(std::string_view str);
    Ref<ZClip> newZClip(const Value& libObj, std::string_view mcName, double set_libScale = kNaN) const;
    void showFullScreenEffect(std::string_view libStr, std::string_view mcStr = {});
    Ref<ApartLogic> apartLogic(const Ref<ZClip>& zmc, double xp, double yp, double floorY = 0,
                               int apartType = 0, int alType = 0, double modifyAL = 0.05);
    Ref<GlowFilter> getFilterGlow(double color = 0xFFFF00, double alpha = 1, double blur = 1,
                                  double quality = 0.5) const;
    std::string getBlendMode(std::string_view srcFactor, std::string_view dstFactor) const;
    void blendModeDebug(const Ref<DisplayObject>& sp, const Ref<DisplayObject>& sp2 = nullptr);

    Ref<SoundChannel> playSound(std::string_view soundName, const MaybeText& libName = {}, int type = 0,
                                double position = 0, double volume = 1, const MaybeText& group = {},
                                const Function& finRet = {}, const Value& argas = {}, double startTime = kNaN,
                                double endTime = kNaN, double eIn = kNaN, double eOut = kNaN);
    Ref<SoundChannel> playSoundFromLibName(std::string_view libName, const MaybeText& libStr = {},
                                           double position = 0, int type = 0, double volume = 1,
                                           const MaybeText& group = {}, double startTime = kNaN,
                                           double endTime = kNaN, double eIn = kNaN, double eOut = kNaN,
                                           const Function& finRet = {}, const Value& argas = {});
    void stopSound(std::string_view group);
    Value stopSoundChannel(const Ref<SoundChannel>& channel);
    void registerSound(Key key, std::string_view soundName, const MaybeText& libName, double volume = 1);
    void modifyVolumeScaleByGroup(double scale, double time = 1000, std::string_view group = "bg");
    void playFloorSound(const Value& type);
    void stopAroundSound(const Value& soundID);
    /// Has no effect.
    void setAroundSoundDisable(const Value& id, bool disable);

    // On the game clock, which a pause holds; the interpreter's own functions of these names run on the wall
    // clock.
    int setTimeout(const Function& fun, double delay, Args rest = {});
    int setInterval(const Function& fun, double delay, Args rest = {});
    void clearTimeout(const Value& o);
    void clearInterval(const Value& o);
    /// The server's clock.
    double getNow() const;

    /// Not started.
    Ref<Tween> newTween(const Value& target, double time, std::string_view transition = "linear");
    /// Started; with `completeDispose` the target is disposed at the end.
    Ref<Tween> tweenTo(const Value& target, double time, Key property, double endValue,
                       const MaybeText& transition = {}, bool completeDispose = true);
    void startTween(const Ref<Tween>& t);
    void removeTween(const Ref<Tween>& t);
    void moveDisplayTo(const Ref<DisplayObject>& d, const Ref<DisplayObject>& dc, const Value& p,
                       const Value& property = {});

    void addUIDisplay(const Ref<DisplayObject>& d);
    void removeUIDisplay(const Ref<DisplayObject>& d);
    /// In `dc`; else among the world's lights and then in the world; else in the host, when it is on the
    /// stage.
    Ref<DisplayObject> findDisplayByName(std::string_view str, const Ref<Sprite>& dc = nullptr) const;
    /// Where the display of that name shows, in the host's space; null when there is none.
    Value getDisplayByLocalPosition(std::string_view displayName) const;
    Value formatPoint(double x, double y, const Ref<DisplayObject>& dc) const;
    Value getPoint(double x, double y) const;

    void save(Key key, const Value& value, bool isSendToServer = false, const Function& saveFin = {},
              const Value& cs = {});
    Value read(Key key, bool isGetFromServer = false, const Function& retFun = {}, const Value& cs = {});

    bool randomProbability(int num) const;
    /// "30%", or a number; up to 1 it is a fraction.
    bool getChance(const Value& cstr) const;
    /// A whole number below `num`, or for 0 a real number below 1.
    double getRandom(double num = 0) const;
    std::string jsonToString(const Value& o) const;
    std::string getClassName(const Value& o) const;
    /// A new instance of the class of that full name, made without arguments; null when there is none.
    Value getClassByString(std::string_view className) const;
    std::string getCurrOS() const;
    bool isAutoHiddenContral() const;
    double powerScale() const;
    void vibrate(double duration);

private:
    /// One call of `createPersons`: its rows and side stay its own while its libraries load.
    struct Reinforcement;

    Ref<ZGameSprite> hostActor() const;
    void spawnReinforcement(const std::shared_ptr<Reinforcement>& call);
    void spawnAlly(const Value& libObj, std::string_view mcName);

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
