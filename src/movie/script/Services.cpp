/*
 * Hands scripts the services around the fight: particles and new clips, sound, timers, tweens,
 * display lookup, stores and small utilities. Much of the work is reshaping a script's arguments
 * for the class that does the job, reordering them, filling gaps or turning a failure into null.
 * Where the script's own clip matters, asClip turns zmc() into a ZClip or null, and that host
 * supplies the library, the inherited members or the volume scale. Timers and tweens outlast the
 * call that made them, so their callbacks hold their own copies of the function, arguments or
 * target.
 */
#include <ranges>

#include "game/debug/BlendModeDebug.h"
#include "game/world/ApartLogic.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldContent.h"
#include "movie/clip/ZClip.h"
#include "movie/particle/ZParticle.h"
#include "movie/particle/ZParticleClip.h"
#include "movie/script/ExecZScript.h"
#include "movie/sound/PlaySound.h"
#include "movie/sound/PlayingSound.h"
#include "platform/gpu/filters/GlowFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Display.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "tooles/util/UIType.h"

namespace quorin {
namespace {

/// The one preset of `stageParticle`: leaves or petals that drift down over the whole screen.
constexpr std::string_view kFallingPreset = "飘落";
/// Lights of the world that a name of this beginning is looked for among first.
constexpr std::string_view kEraseLightPrefix = "擦除光_";

using C = ExecZScript;
// Registers under the same class name as the table in Persons.cpp, so scripts see both sets of
// methods on one object. The last entries but one are properties, which a script reads without
// calling them.
const auto kClass = defineClass<ExecZScript>("movie.ExecZScript")
                        .method("stageParticle", &C::stageParticle, {{}, {}, 10, 1, {}, {}, kNaN, 2, 1, 0.5})
                        .method("createParticleClip", &C::createParticleClip)
                        .method("newZClip", &C::newZClip)
                        .method("showFullScreenEffect", &C::showFullScreenEffect)
                        .method("apartLogic", &C::apartLogic, {{}, {}, {}, 0, 0, 0, 0.05})
                        .method("getFilterGlow", &C::getFilterGlow, {0xFFFF00, 1, 1, 0.5})
                        .method("getBlendMode", &C::getBlendMode)
                        .method("blendModeDebug", &C::blendModeDebug)
                        .method("playSound", &C::playSound, {{}, {}, 0, 0, 1})
                        .method("playSoundFromLibName", &C::playSoundFromLibName, {{}, {}, 0, 0, 1})
                        .method("stopSound", &C::stopSound)
                        .method("stopSoundChannel", &C::stopSoundChannel)
                        .method("registerSound", &C::registerSound, {{}, {}, {}, 1})
                        .method("modifyVolumeScaleByGroup", &C::modifyVolumeScaleByGroup, {{}, 1000, "bg"})
                        .method("playFloorSound", &C::playFloorSound)
                        .method("stopAroundSound", &C::stopAroundSound)
                        .method("setAroundSoundDisable", &C::setAroundSoundDisable)
                        .method("setTimeout", &C::setTimeout)
                        .method("setInterval", &C::setInterval)
                        .method("clearTimeout", &C::clearTimeout)
                        .method("clearInterval", &C::clearInterval)
                        .method("getNow", &C::getNow)
                        .method("newTween", &C::newTween, {{}, {}, "linear"})
                        .method("tweenTo", &C::tweenTo, {{}, {}, {}, {}, {}, true})
                        .method("startTween", &C::startTween)
                        .method("removeTween", &C::removeTween)
                        .method("moveDisplayTo", &C::moveDisplayTo)
                        .method("addUIDisplay", &C::addUIDisplay)
                        .method("removeUIDisplay", &C::removeUIDisplay)
                        .method("findDisplayByName", &C::findDisplayByName)
                        .method("getDisplayByLocalPosition", &C::getDisplayByLocalPosition)
                        .method("formatPoint", &C::formatPoint)
                        .method("getPoint", &C::getPoint)
                        .method("save", &C::save)
                        .method("read", &C::read)
                        .method("randomProbability", &C::randomProbability)
                        .method("getChance", &C::getChance)
                        .method("getRandom", &C::getRandom)
                        .method("jsonToString", &C::jsonToString)
                        .method("getClassName", &C::getClassName)
                        .method("getClassByString", &C::getClassByString)
                        .method("getCurrOS", &C::getCurrOS)
                        .property("isAutoHiddenContral", &C::isAutoHiddenContral)
                        .property("powerScale", &C::powerScale)
                        .method("vibrate", &C::vibrate);

// Parsed anew at each call, so stageParticle may overwrite fields without spoiling the preset for
// the next shower.
Value fallingPreset() {
    return json::parse(R"({
        "xmin": 0, "xmax": 0, "xnmin": 0, "xnmax": 0, "ymin": 0, "ymax": 0, "ynmin": 0, "ynmax": 0,
        "xrand": false, "yrand": false, "xrnum": false, "yrnum": false, "loop": false, "odf": true,
        "rmin": 0, "rmax": 6.283185307179586, "rminadd": 0, "rmaxadd": 1.5707963267948966,
        "fmin": 0.7, "fmax": 0.9, "gmin": 2, "gmax": 3, "minf": 500, "maxf": 1000,
        "lmin": 2000, "lmax": 3000, "smin": 0.5, "smax": 1, "mindelay": 0, "maxdelay": 0})");
}

// Accepts null and displays of another kind, and answers null for both, so callers need a single
// test.
Ref<ZClip> asClip(const Ref<DisplayObject>& d) {
    return d ? d.as<ZClip>() : nullptr;
}

}  // namespace

// Effects.

void ExecZScript::stageParticle(std::string_view imgs, std::string_view type, double num, double s,
                                const Value& color, const Value& blend, double maxdelay, double ts,
                                double smax, double smin) {
    // Any other type is ignored without a message, as is the whole call while particles are
    // switched off.
    if (!Util::isShowParticle() || type != kFallingPreset) return;

    const Value config = fallingPreset();
    // The size bounds come from the arguments, not from the preset, and both are multiplied by s:
    // the registered 1 and 0.5 with an s of 2 become 2 and 1.
    config.set("smax", smax * s);
    config.set("smin", smin * s);
    config.set("num", num);
    // Here the preset's own bounds are stretched: with a ts of 2, 2000 to 3000 becomes 4000 to
    // 6000.
    config.set("lmax", config["lmax"].toNumber() * ts);
    config.set("lmin", config["lmin"].toNumber() * ts);
    if (blend.isPresent()) config.set("blend", blend);
    if (color.isPresent()) config.set("color", color);
    // NaN stands for an argument left out and keeps the preset's delays. A test against 0 would
    // not do, since 0 is a delay a script may ask for.
    if (!isNaN(maxdelay)) {
        config.set("maxdelay", maxdelay);
        config.set("mindelay", 0);
    }
    // Runs before xnmax is filled in below, so the stage width goes into the settings as it is.
    Util::formatParticleObjNum(config);

    const Ref<ZClip> host = asClip(zmc());
    config.set("textures", imgs);
    // The textures are looked for in the library of the script's clip, and null is passed when the
    // script has no such clip.
    config.set("libObj", host ? host->libObj() : Value(nullptr));
    config.set("xnmax", Util::stageW);
    config.set("x", 0);
    config.set("y", 0);

    const Ref<ZParticle> shower = make<ZParticle>();
    // Set before the start, as the script gets no handle with which it could dispose of the shower
    // later.
    shower->completeDispose = true;
    // Added to the root and not to the script's clip, so the shower does not move or vanish with
    // that clip.
    Util::root()->addChild(shower);
    shower->start(config);
}

// Returns null while particles are switched off, so a script must test the result before using it.
// The clip is already started but belongs to no parent yet: adding it to a display is left to the
// caller.
Ref<ZParticleClip> ExecZScript::createParticleClip(std::string_view str) {
    if (!Util::isShowParticle()) return nullptr;
    const Ref<ZParticleClip> clip = make<ZParticleClip>();
    clip->start(json::parse(str), asClip(zmc()));
    return clip;
}

// The name is looked up first, so an unknown one gives null instead of a clip with nothing in it.
Ref<ZClip> ExecZScript::newZClip(const Value& libObj, std::string_view mcName, double set_libScale) const {
    if (ZAssetManager::getInstance()->getMCObject(libObj, mcName).isAbsent()) return nullptr;
    const Ref<ZClip> host = asClip(zmc());
    // The new clip is handed the host's inherited members as its initial object, and an absent
    // value when there is no host.
    return make<ZClip>(libObj, mcName,
                       ClipOptions{.set_libScale = set_libScale,
                                   .isPlaySound = true,
                                   .initObj = host ? host->inheritedMembers() : Value()});
}

void ExecZScript::showFullScreenEffect(std::string_view libStr, std::string_view mcStr) {
    Util::showFullScreenEffect(libStr, mcStr);
}

// The parameter zmc hides the method of the same name, so this works on the clip passed in, not on
// the script's own. The logic is started before it is returned, and the caller must not start it
// again.
Ref<ApartLogic> ExecZScript::apartLogic(const Ref<ZClip>& zmc, double xp, double yp, double floorY,
                                        int apartType, int alType, double modifyAL) {
    const Ref<ApartLogic> apart =
        make<ApartLogic>(zmc, xp, yp, floorY, std::vector<Ref<DisplayObject>>(), apartType, alType, modifyAL);
    apart->start();
    return apart;
}

// The display framework's glow knows no quality.
Ref<GlowFilter> ExecZScript::getFilterGlow(double color, double alpha, double blur, double) const {
    return make<GlowFilter>(toUint(color), alpha, blur);
}

// The two factors are joined into one name, so "one" and "zero" give "one_zero". The name is
// registered before it is returned, so the script can set it on a display straight away.
std::string ExecZScript::getBlendMode(std::string_view srcFactor, std::string_view dstFactor) const {
    const std::string name = fmt::format("{}_{}", srcFactor, dstFactor);
    Util::addBlendMode(name);
    return name;
}

void ExecZScript::blendModeDebug(const Ref<DisplayObject>& sp, const Ref<DisplayObject>& sp2) {
    BlendModeDebug::debug(sp, sp2);
}

// Sound.

Ref<SoundChannel> ExecZScript::playSound(std::string_view soundName, const MaybeText& libName, int type,
                                         double position, double volume, const MaybeText& group,
                                         const Function& finRet, const Value& argas, double startTime,
                                         double endTime, double eIn, double eOut) {
    const Ref<ZClip> host = asClip(zmc());
    // A clip with its sound switched off plays nothing, and the script gets null instead of a
    // channel. A script without a clip is not held back.
    if (host && !host->isPlaySound()) return nullptr;

    MaybeText library = libName;
    if (!library && host) {
        // The clip's own library, or a sound module of the same file name.
        const std::string fileName = host->libObj().opt("fileName").str();
        // The file name is taken only if the sound is really found there. Otherwise the library
        // stays empty and Util::playSound is left to search without one. A library named by the
        // script skips this step.
        if (!fileName.empty() && Util::getSound(soundName, fileName, true)) library = fileName;
    }
    std::vector<Value> arguments;
    // Takes a copy of the list, so entries the script adds or removes later do not change what
    // finRet is called with. Anything but a list counts as no arguments.
    if (argas.isList()) arguments = argas.as<List>()->snapshot();
    const Ref<SoundChannel> channel = Util::playSound(soundName, library,
                                                      {.type = type,
                                                       .position = position,
                                                       .volume = volume * (host ? host->volumeScale() : 1),
                                                       .group = group,
                                                       .finRet = finRet,
                                                       .argas = std::move(arguments),
                                                       .startTime = startTime,
                                                       .endTime = endTime,
                                                       .eIn = eIn,
                                                       .eOut = eOut});
    // Lets the clip know the channel it started. Nothing is recorded when the sound did not play.
    if (channel && host) host->setCurrPlaySC(channel);
    return channel;
}

// The same as playSound with the arguments in another order: position comes before type here, and
// finRet and argas come last. The first argument, in spite of its name, is the sound, and libStr
// is the library.
Ref<SoundChannel> ExecZScript::playSoundFromLibName(std::string_view libName, const MaybeText& libStr,
                                                    double position, int type, double volume,
                                                    const MaybeText& group, double startTime, double endTime,
                                                    double eIn, double eOut, const Function& finRet,
                                                    const Value& argas) {
    return playSound(libName, libStr, type, position, volume, group, finRet, argas, startTime, endTime, eIn,
                     eOut);
}

void ExecZScript::stopSound(std::string_view group) {
    PlaySound::outGroup(group, 0);
}

// Gives the stopped sound back, or null when the channel matched none.
Value ExecZScript::stopSoundChannel(const Ref<SoundChannel>& channel) {
    const Ref<PlayingSound> stopped = PlaySound::stopSoundChannel(channel);
    return stopped ? Value(stopped) : Value(nullptr);
}

void ExecZScript::registerSound(Key key, std::string_view soundName, const MaybeText& libName,
                                double volume) {
    PlaySound::registerSound(key, soundName, libName, volume);
}

// Scripts give the scale first and may leave out the rest, in which case the registered defaults
// apply: a call with 0.5 alone changes the group "bg" with a time of 1000. PlaySound takes the
// group first.
void ExecZScript::modifyVolumeScaleByGroup(double scale, double time, std::string_view group) {
    PlaySound::modifyVolumeScaleByGroup(group, scale, time);
}

void ExecZScript::playFloorSound(const Value& type) {
    if (const Ref<ZWorld> world = ZWorld::instance) world->playFloorSound(type, asClip(zmc()));
}

void ExecZScript::stopAroundSound(const Value& soundID) {
    if (const Ref<ZWorld> world = ZWorld::instance) world->stopAroundSound(soundID);
}

void ExecZScript::setAroundSoundDisable(const Value&, bool) {}

// Timers, on the game clock.

int ExecZScript::setTimeout(const Function& fun, double delay, Args rest) {
    const std::vector<Value> arguments(rest.begin(), rest.end());
    return ZSetTimeout::setTimeout(Function([fun, arguments] { fun.apply(arguments); }), delay);
}

// Each round is called with the same copied arguments, until clearInterval is given the number
// returned here.
int ExecZScript::setInterval(const Function& fun, double delay, Args rest) {
    const std::vector<Value> arguments(rest.begin(), rest.end());
    return ZSetTimeout::setInterval(Function([fun, arguments] { fun.apply(arguments); }), delay);
}

void ExecZScript::clearTimeout(const Value& o) {
    ZSetTimeout::clearTimeout(o);
}

void ExecZScript::clearInterval(const Value& o) {
    ZSetTimeout::clearInterval(o);
}

double ExecZScript::getNow() const {
    return Util::timestamp();
}

// Tweens, on the animation clock.

Ref<Tween> ExecZScript::newTween(const Value& target, double time, std::string_view transition) {
    return make<Tween>(target, time, TweenOptions{.transition = transition});
}

// Animates a single property and starts at once. By the registered default completeDispose is
// true, so a script that wants to keep the target after the tween has to pass false.
Ref<Tween> ExecZScript::tweenTo(const Value& target, double time, Key property, double endValue,
                                const MaybeText& transition, bool completeDispose) {
    const std::string curve = transition.value_or("linear");
    TweenOptions options{.transition = curve};
    if (completeDispose) {
        // The callback holds the target itself, so the target stays alive until the tween has
        // finished with it. A target that is not an Object has nothing to dispose and is left
        // alone.
        options.onComplete = Function([target] {
            guardQuietly([&] {
                if (const auto object = target.as<Object>()) object->dispose();
            });
        });
    }
    const Ref<Tween> tween = make<Tween>(target, time, std::move(options));
    // The property has to be set before the start, so that the tween has something to animate when
    // it begins.
    tween->animate(property, endValue);
    tween->start();
    return tween;
}

void ExecZScript::startTween(const Ref<Tween>& t) {
    if (t) t->start();
}

// Stops the tween where it stands: nothing here puts the target at its end value. Null is
// accepted, so a script may pass a tween it never made.
void ExecZScript::removeTween(const Ref<Tween>& t) {
    if (t) t->stop();
}

void ExecZScript::moveDisplayTo(const Ref<DisplayObject>& d, const Ref<DisplayObject>& dc, const Value& p,
                                const Value& property) {
    Util::moveDisplayTo(d, dc, Point{p["x"].toNumber(), p["y"].toNumber()}, property);
}

// Displays.

void ExecZScript::addUIDisplay(const Ref<DisplayObject>& d) {
    Util::addUIDisplay(d);
}

void ExecZScript::removeUIDisplay(const Ref<DisplayObject>& d) {
    Util::removeUIDisplay(d);
}

Ref<DisplayObject> ExecZScript::findDisplayByName(std::string_view str, const Ref<Sprite>& dc) const {
    // A container given by the script limits the search to that container: there is no second
    // search in the world if nothing is found.
    if (dc) return Util::findDisplayByName(dc, str);

    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) {
        const Ref<Sprite> host = zmc().as<Sprite>();
        // Without a world the search falls back to the script's own clip, and only while that is
        // on the stage.
        return host && host->stage() ? Util::findDisplayByName(host, str) : nullptr;
    }
    if (str.starts_with(kEraseLightPrefix)) {
        // Goes through a copy of the lights from the last to the first, so of two with the same
        // name the later entry is found. If none matches, the search goes on through the world
        // below.
        for (const Value& light : std::vector(world->lightV) | std::views::reverse) {
            const Ref<DisplayObject> d = light.opt("d").as<DisplayObject>();
            if (d && d->name == str) return d;
        }
    }
    return Util::findDisplayByName(world, str);
}

// Finds the display anywhere under the root and gives its origin, the point 0, 0, in the
// coordinates of the script's clip. The result is null if either of the two is missing.
Value ExecZScript::getDisplayByLocalPosition(std::string_view displayName) const {
    const Ref<DisplayObject> found = Util::findDisplayByName(Util::root(), displayName);
    const Ref<DisplayObject> host = zmc();
    if (!found || !host) return nullptr;
    return Util::getPointByOtherDisplay(found, {0, 0}, host);
}

// Converts from the space of the script's clip to that of dc, the way a script turns one of its
// own points into one on another display.
Value ExecZScript::formatPoint(double x, double y, const Ref<DisplayObject>& dc) const {
    return Util::getPointByOtherDisplay(zmc(), {x, y}, dc);
}

Value ExecZScript::getPoint(double x, double y) const {
    return Point{x, y};
}

// Stores.

void ExecZScript::save(Key key, const Value& value, bool isSendToServer, const Function& saveFin,
                       const Value& cs) {
    SaveLogic::getInstance()->saveObject(key, value, isSendToServer, saveFin, cs);
}

// Hands back what the store answers at once and also passes retFun on, so a caller that asks for
// the server's value has both ways to receive it.
Value ExecZScript::read(Key key, bool isGetFromServer, const Function& retFun, const Value& cs) {
    return SaveLogic::getInstance()->getObject(key, isGetFromServer, retFun, cs);
}

// Utilities.

bool ExecZScript::randomProbability(int num) const {
    return Util::randomProbability(num);
}

// The value is turned into text first, so a script may write the chance as a number or as a
// string.
bool ExecZScript::getChance(const Value& cstr) const {
    return Util::getChance(cstr.toText());
}

double ExecZScript::getRandom(double num) const {
    const double r = Util::getRandom();
    return num == 0 || isNaN(num) ? r : toInt(r * num);
}

std::string ExecZScript::jsonToString(const Value& o) const {
    return json::stringify(o);
}

// Anything that is not an Object, such as a number or null, gives an empty string and no error.
std::string ExecZScript::getClassName(const Value& o) const {
    const Ref<Object> object = o.as<Object>();
    return object ? object->className() : std::string();
}

// Returns a new instance of the class, not the class itself, so each call makes another one. An
// unknown name and a class that cannot be created both give null.
Value ExecZScript::getClassByString(std::string_view className) const {
    const Ref<ClassInfo> found = Util::getClassByString(className);
    return found && found->canCreate() ? found->create() : Value(nullptr);
}

std::string ExecZScript::getCurrOS() const {
    return std::string(Util::getCurrOS());
}

bool ExecZScript::isAutoHiddenContral() const {
    return Util::isAutoHiddenContral;
}

double ExecZScript::powerScale() const {
    return Util::powerScale;
}

void ExecZScript::vibrate(double duration) {
    Util::vibrate(duration);
}

}  // namespace quorin
