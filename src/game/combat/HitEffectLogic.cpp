/*
 * Plays out one blow: it picks a spark clip and a sound, holds the attacker still and shakes the
 * target from side to side. start() sets all this up, and advanceTime() makes the swings. The
 * target's part ends in uWhoFin() and the attacker's in whoFin(); whichever comes last calls
 * hitFin(). Disposal waits for both the shake and the spark, so hitFin() and sparkComplete() each
 * check whether the other is done, with a timer as backstop. A shared list keeps running effects
 * alive, and a shared table tells which effect has each target.
 */
#include "game/combat/HitEffectLogic.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/combat/BatiLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "movie/particle/ZParticle.h"
#include "movie/script/ExecZScript.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Display.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Params.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = HitEffectLogic;

constexpr std::string_view kEffectLib = "effect";
constexpr std::string_view kDefaultSpark = "打击效果";
/// A delayed effect of the struck side waits this long.
constexpr double kStruckEffectDelay = 50;
/// Disposal is forced this long after the start, should the spark never end.
constexpr double kSafetyMs = 5000;
/// A critical blow of the followed actor punches the zoom this far, for this long.
constexpr double kCritPunch = 1.06;
constexpr double kCritPunchMs = 300;
constexpr double kPunchMs = 200;
/// A long shake of a followed target punches it a little, unless the blow did.
constexpr int kLongShake = 8;
constexpr double kLongShakePunch = 1.02;
/// The spark burst, "huoxing".
constexpr int kSparkCount = 20;
constexpr double kSparkMaxSize = 0.6;
constexpr double kSparkMinSize = 0.1;

// The list gives the defaults of a scripted start(): 4 swings, no timed release, the default
// spark, no recoil swings of the attacker and a swing of 15. `timeScale` can be set, but reading
// it gives an empty value.
const auto kClass = defineClass<C>("com.velkor.quorin.game.HitEffectLogic")
                        .constructor<>()
                        .method("start", &C::start, {{}, {}, {}, {}, {}, {}, 4, 0, "打击效果", 0, 15, {}})
                        .method("stopDelay", &C::stopDelay)
                        .property(
                            "timeScale", [](C&) { return Value(); }, &C::setTimeScale)
                        .field("num", &C::num);

// Holds strong references, so an effect lives until dispose() takes it out, even when its creator
// keeps no reference.
std::vector<Ref<HitEffectLogic>>& liveEffects() {
    static std::vector<Ref<HitEffectLogic>> effects;
    return effects;
}

/// Target -> the effect that shakes it. Keyed by identity; the entry goes with the effect.
std::map<const DisplayObject*, Weak<HitEffectLogic>>& hitEffectD() {
    static std::map<const DisplayObject*, Weak<HitEffectLogic>> table;
    return table;
}

bool hasClip(const Value& libObj, std::string_view mcName) {
    return libObj.isPresent() && libObj.opt("mcObjs").opt(Text(mcName)).isPresent();
}

Value loadedLib(std::string_view name) {
    if (name.empty()) return nullptr;
    return ZAssetManager::getInstance()->getLibObj(name);
}

/// The split form of a `due` list, kept on its record.
Value dueItems(const Value& record) {
    // The split happens once: "a;b" becomes a list of two that later hits reuse. Code that changes
    // `due` on the record has to drop `dueArr` as well, or the old list stays in use.
    Value items = record["dueArr"];
    if (items.isList()) return items;
    items = Value::list();
    for (const auto& piece : text::split(record["due"].str(), ";")) items.push(Value(piece));
    record.set("dueArr", items);
    return items;
}

/// A library's global properties, parsed once and kept on the library.
Value globalProperties(const Value& libObj) {
    const Value global = libObj.opt("globalProperty");
    if (global.isRecord()) return global;
    if (!global.isText()) return nullptr;
    const Value parsed = Util::formatParams(global);
    // The parsed record takes the place of the text on the library itself, so the next call
    // returns it at the first check.
    libObj.set("globalProperty", parsed);
    return parsed;
}

/// "0xRRGGBB", "#RRGGBB" or "RRGGBB" as a colour; none when it does not read as a number.
std::optional<uint32_t> tintOf(const Value& duec) {
    // "#ff6600" loses its "#", gains "0x" and reads as 16737792.
    std::string colour = text::trim(duec.str());
    if (colour.starts_with("#")) colour.erase(0, 1);
    if (!colour.starts_with("0x")) colour = "0x" + colour;
    const double number = Value(colour).toNumber();
    if (isNaN(number)) return std::nullopt;
    return toUint(number);
}

/// An item of an attack box's list: a clip, or clips with delays, after an optional library and ":".
struct DueItem {
    std::string part;
    std::optional<std::string> libName;
    bool mayBeDelayed = false;
};

// "fx:hit:80" gives the library fx and the part "hit:80", which may be delayed; "hit" gives no
// library and no delay. The name before the first colon counts as a library unless a comma comes
// before that colon, so a delayed clip of the attacker's own library is written "this:hit:80". A
// separator in the first place of the part does not count.
DueItem readDueItem(const std::string& item) {
    DueItem due{item, std::nullopt};
    const auto colon = item.find(':');
    if (colon != std::string::npos && item.substr(0, colon).find(',') == std::string::npos) {
        due.libName = item.substr(0, colon);
        due.part = item.substr(colon + 1);
    }
    due.mayBeDelayed = due.part.size() > 1 && due.part.find_first_of(":,", 1) != std::string::npos;
    return due;
}

}  // namespace

/// The library and clip of the spark, and the record its style comes from.
struct HitEffectLogic::Choice {
    // The choice sits in a record because playHitSound() hands it to the target's scripts. start()
    // reads the library and clip from it again afterwards, so what a script writes there decides
    // the spark.
    Value record = Value::record();
    Value style;
    bool isShowBlood = false;

    Value libObj() const { return record["libObj"]; }
    std::string mcName() const { return record["mcName"].str(); }
    void set(const Value& lib, std::string_view mc) const {
        record.set("libObj", lib);
        record.set("mcName", Value(mc));
    }
    /// The library as an object, whether it was named or given.
    Value library() const {
        const Value lib = libObj();
        return lib.isText() ? loadedLib(lib.view()) : lib;
    }
};

void HitEffectLogic::disposeAll() {
    hitEffectD().clear();
    // Walks a copy, newest first, because dispose() erases each effect from the live list and
    // would upset a walk over the list itself.
    const auto effects = liveEffects();
    for (auto effect = effects.rbegin(); effect != effects.rend(); ++effect) (*effect)->dispose();
    liveEffects().clear();
}

const std::vector<Ref<HitEffectLogic>>& HitEffectLogic::hitEffectCatch() {
    return liveEffects();
}

Ref<HitEffectLogic> HitEffectLogic::effectOf(const Ref<DisplayObject>& target) {
    const auto owner = hitEffectD().find(target.get());
    return owner == hitEffectD().end() ? nullptr : owner->second.lock();
}

void HitEffectLogic::construct() {
    liveEffects().push_back(Ref<HitEffectLogic>(this));
}

// Order matters here: the swing count is settled before the camera and the freeze compare it, and
// the sound is chosen before the spark, since it may change the spark and decides whether the
// spark is silent. The spark is returned without being put on the display list; the result is null
// when there is no target or no such clip.
Ref<ZClip> HitEffectLogic::start(const Ref<ZGameSprite>& who_, const Value& ho, const Ref<ZClip>& u_who_,
                                 const Value& uo, const Function& hitFinFun_, const Value& finCS, int num_,
                                 int stopTime, std::string_view mcNameArg, int gsNum_, double shankNum,
                                 std::optional<Point> p) {
    // A disposed effect still calls the finish function, so a caller waiting for the end of the
    // blow is not left hanging.
    if (isDispose()) {
        guardQuietly([&] { hitFinFun_(finCS); });
        return nullptr;
    }
    const std::string mcName(mcNameArg.empty() ? kDefaultSpark : mcNameArg);
    who = who_;
    u_who = u_who_;
    hitPoint_ = p;
    if (ho.opt("acp").isPresent()) createACP(ho);

    retEffect = nullptr;
    isHitFin = false;
    isWhoFin = false;
    isUWhoFin = false;
    currNum = 0;
    delayPlayTime = 0;
    playTime = srcPlayTime;
    num = num_;
    Choice choice;
    choice.set(Value(kEffectLib), mcName);
    choice.style = ho;

    chooseTargetSteps(uo);
    struckSideEffect(uo, p);
    const bool isChosen = ho.opt("due").isPresent() && attackSideChoice(ho, choice);
    // The attacker's default spark is looked up in two cases: the box has no `due`, or its `due`
    // named a loaded library that lacks the clip. In both, the requested clip must also be the
    // attacker's default one. A box whose library is not loaded keeps the common spark set above.
    const bool isMissing = !hasClip(choice.library(), choice.mcName());
    if ((ho.opt("due").isAbsent() || (isChosen && isMissing)) && who && mcName == who->defaultHitEffect)
        defaultSpark(choice);

    if (u_who) {
        // A target is shaken by one effect at a time. The older one is stopped before `srcX` is
        // read below, because its hitFin() puts the target back at its resting place; otherwise
        // the new shake could take a swung-out position as its origin.
        if (const auto older = effectOf(u_who); older && older.get() != this) older->stopDelay();
        hitEffectD()[u_who.get()] = Weak<HitEffectLogic>(this);
        ownedTarget_ = u_who;
    }
    gsNum = gsNum_;
    isSetStop = false;

    const bool isHandled = playHitSound(ho, uo, choice);
    hitFinFun = hitFinFun_;
    cs = finCS;
    whoSrcX = who ? who->x() : 0;

    bool isPunched = false;
    punchCamera(ho, isPunched);
    if (u_who) {
        srcX = u_who->x();
        const auto followed = Value(u_who).as<ZGameSprite>();
        if (num >= kLongShake && !isPunched && followed && followed->isCameraFollow && ZWorld::instance)
            ZWorld::instance->shakeScale(kLongShakePunch, kPunchMs);
        // The first swing goes the way the attacker faces. With a swing of 15, a power scale of 1
        // and direction -1, moveNum is -15.
        moveNum = (who ? who->gameDirection() : 1) * shankNum * Util::powerScale;
    }
    freezeAttacker(finCS, stopTime);

    // With no target there is nothing to shake. hitFin() also disposes the effect here, as no
    // spark was made.
    if (!u_who) {
        hitFin();
        return nullptr;
    }
    if (!hasClip(choice.library(), choice.mcName())) {
        // hitFin() has to come before dispose(), which empties the finish function without calling
        // it.
        hitFin();
        dispose();
        return nullptr;
    }

    retEffect = makeSpark(choice, !isHandled);
    // A zero start time lets the first swing come without waiting a full interval, once the game
    // clock itself has passed playTime.
    parTime = 0;
    retEffect->addEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&C::sparkComplete));
    retEffect->play();
    AnimationClock::add(this);
    // A single swing means no visible shake: the blow finishes at once, while the spark plays on
    // and disposes the effect when it completes. This must follow the clock's add(), because
    // hitFin() takes the effect off the clock.
    if (num == 1) hitFin();
    safetyTimer_ = ZSetTimeout::setTimeout(bind(&C::safetyTimeout), kSafetyMs);
    return retEffect;
}

// The struck side may set its own number of swings. With num 4, `hsn` 6 and `hsn2` -1, the result
// is 4 when btl->force() holds, since -1 means no change and `hsn` is then not looked at, and 6
// otherwise.
void HitEffectLogic::chooseTargetSteps(const Value& uo) {
    const Value inner = uo.opt("o");
    if (inner.isAbsent()) return;
    const auto target = Value(u_who).as<ZGameSprite>();
    const bool isBroken = target && target->btl && target->btl->force();
    if (isBroken && inner.opt("hsn2").isPresent()) {
        if (inner["hsn2"].toNumber() != -1) num = inner["hsn2"].toInt();
    } else if (inner.opt("hsn").isPresent()) {
        num = inner["hsn"].toInt();
    }
}

// The struck side's own effect: sparks, or a clip that follows the blow.
void HitEffectLogic::struckSideEffect(const Value& uo, std::optional<Point> p) {
    const Value due = uo.opt("o").opt("due");
    if (due.isAbsent() || due.str().empty()) return;
    // This kind of effect needs the hit point; without one, nothing is thrown.
    if (due == "火星") {
        if (p) throwSparks(*p);
        return;
    }
    // The added "lib:" gives the leading name a key, so a text such as "fx:hit,s:2" yields the
    // clip under `lib` beside its other options. The library is then cut from that value at its
    // first colon; with no colon, the target's own library is used.
    const Value options = Util::formatParams(Value("lib:" + due.str()), ",");
    if (!options.isRecord()) return;
    const std::string lib = options["lib"].str();
    std::string libName;
    std::string mcName = lib;
    if (const auto colon = lib.find(':'); colon != std::string::npos) {
        libName = lib.substr(0, colon);
        mcName = lib.substr(colon + 1);
    } else if (u_who) {
        libName = u_who->libObj().opt("fileName").str();
    }
    scheduleDelayedEffect(loadedLib(libName), mcName, options, kStruckEffectDelay, p);
}

// The attack box's list: the first plain item names the spark; items with a delay follow the blow later.
// True when a spark library was named and is loaded.
bool HitEffectLogic::attackSideChoice(const Value& ho, Choice& choice) {
    // "Own" is the library of the clip in the box's `zm` when there is one, otherwise the
    // attacker's.
    Value ownLib = who ? who->libObj() : Value();
    if (const auto zm = ho.opt("zm").as<ZClip>()) ownLib = zm->libObj();
    // The plain item's choice is kept on the box after its first hit; later hits walk only for the rest.
    const bool isKnown = ho.opt("duename").isPresent();

    Value sparkLib;
    std::string sparkClip;
    bool isNamed = false;
    const Value items = dueItems(ho);
    // Walking backwards lets each plain item overwrite the one after it, so with "a;b" the clip a
    // is what remains.
    for (int i = items.size() - 1; i >= 0; --i) {
        const std::string item = items[i].str();
        if (item == "显示喷血") {
            choice.isShowBlood = true;
            continue;
        }
        if (item.starts_with("碰撞特效") || item.starts_with("碰撞声效")) continue;

        const DueItem due = readDueItem(item);
        if (isKnown && !due.mayBeDelayed) continue;
        const Value lib = due.libName ? dueLibrary(*due.libName) : ownLib;
        // A part that looks delayed but names no clip of a loaded library falls through, and on
        // the first hit it is taken as a plain clip name.
        if (due.mayBeDelayed && startDelayedItem(lib, due.part)) continue;
        if (isKnown) continue;
        sparkLib = lib;
        sparkClip = due.part;
        isNamed = true;
    }
    // Written before either return, because makeSpark() reads the flag from the record whichever
    // way the spark was chosen.
    choice.record.set("isShowBlood", choice.isShowBlood);
    if (isKnown) return useSpark(ho, choice, ho["duelib"], ho["duename"].str(), true);
    return isNamed && useSpark(ho, choice, sparkLib, sparkClip, false);
}

// A library named in a list item: "this" is the attacker's own; one not loaded stays a name.
Value HitEffectLogic::dueLibrary(const std::string& libName) const {
    if (libName == "this") return who ? who->libObj() : Value();
    const Value lib = loadedLib(PinYinUtil::toPinyin(libName));
    // A bare name is refused by startDelayedItem(), while useSpark() tries once more to load it.
    return lib.isPresent() ? lib : Value(PinYinUtil::toPinyin(libName));
}

// An item "clip:delay" of a loaded library plays its first clip that the library has, that much later.
bool HitEffectLogic::startDelayedItem(const Value& lib, const std::string& part) {
    if (!lib.isRecord()) return false;
    const Value parsed = Util::formatParams(Value(part), ",");
    // The first key that is a clip of the library is the one played, and the whole record goes
    // along as its options: "hit:80,s:2" shows hit after 80 ms at scale 2. An unreadable delay
    // shows nothing, but the item still counts as used, so it does not become the spark.
    for (const auto& [key, delay] : parsed.entries()) {
        if (!hasClip(lib, key.view())) continue;
        const double ms = delay.isAbsent() ? 0 : delay.toNumber();
        if (!isNaN(ms)) scheduleDelayedEffect(lib, key.view(), parsed, ms, hitPoint_);
        return true;
    }
    return false;
}

// The spark of the list, kept on the box the first time.
bool HitEffectLogic::useSpark(const Value& ho, Choice& choice, const Value& sparkLib, const std::string& clip,
                              bool isKnown) {
    // A library that cannot be found leaves the box untouched, so the next hit walks the full list
    // again. On success the box keeps the library's file name if it has one, and later hits look
    // the library up by that name.
    const Value library = sparkLib.isText() ? loadedLib(sparkLib.view()) : sparkLib;
    if (library.isAbsent()) return false;
    if (!isKnown) {
        ho.set("duelib", library.opt("fileName").isPresent() ? library["fileName"] : sparkLib);
        ho.set("duename", Value(clip));
    }
    choice.set(library, clip);
    return true;
}

// The spark that the attacker's blade light or its own clip gives, when the box names none.
void HitEffectLogic::defaultSpark(Choice& choice) {
    // Expects `who` to be set, which start() checks. The blade light's library is tried first, by
    // the same clip name and then by its global property. Once such an alias exists, the
    // attacker's own clip is not consulted, even if the alias gave no spark.
    const auto alias = who->isShowDaoguang() ? who->getAliasEffectLib("daoguang") : MaybeText();
    if (alias) {
        const Value aliasLib = loadedLib(*alias);
        if (hasClip(aliasLib, choice.mcName())) {
            choice.set(aliasLib, choice.mcName());
            return;
        }
        const Value global = globalProperties(aliasLib);
        if (global.isRecord()) {
            const std::string spark = global.opt("打击效果").str();
            if (!spark.empty()) {
                Value lib = aliasLib;
                std::string clip = spark;
                if (const auto colon = spark.find(':'); colon != std::string::npos) {
                    lib = loadedLib(PinYinUtil::toPinyin(spark.substr(0, colon)));
                    clip = spark.substr(colon + 1);
                }
                if (hasClip(lib, clip)) choice.set(lib, clip);
            }
            const auto target = Value(u_who).as<ZGameSprite>();
            if (const std::string lasting = global.opt("持续").str(); !lasting.empty() && target)
                target->showEffectByString(lasting);
        }
        return;
    }

    // A prop takes its spark from the actor that uses it.
    const Ref<ZGameSprite> owner = who->prop_user ? who->prop_user : who;
    const Value property = owner->mcObj().opt("property");
    const std::string due = property.opt("due").str();
    if (due.empty()) return;
    Value lib = owner->libObj();
    std::string clip = due;
    if (const auto colon = due.find(':'); colon != std::string::npos) {
        lib = loadedLib(PinYinUtil::toPinyin(due.substr(0, colon)));
        clip = due.substr(colon + 1);
    }
    if (hasClip(lib, clip)) choice.set(lib, clip);
    // The style changes even if the clip was not found, so the common spark then gets the tint,
    // scale and alpha of this property.
    choice.style = property;
}

// At most one sound: the target's scripts may answer for the hit, else the struck side's, else the blow's.
bool HitEffectLogic::playHitSound(const Value& ho, const Value& uo, Choice& choice) {
    bool isHandled = false;
    if (u_who && u_who->ecz)
        guard("onUnderAttackErr:",
              [&] { isHandled = u_who->ecz->onUnderAttack(Value(who), ho, uo, choice.record); });
    const double volume = who ? who->volumeScale() : 1;
    const auto target = Value(u_who).as<ZGameSprite>();
    const Value inner = uo.opt("o");
    bool isSkipped = false;

    if (uo.isPresent() && !isHandled) {
        // `dus2` applies to an actor that has no `btl` or whose btl->force() holds. The value "默认"
        // plays nothing itself, but skips the struck side's plain `dus` and so leaves the sound to
        // the blow.
        const Value& source = uo.opt("dus2").isPresent() ? uo : inner;
        const Value dus2 = source.opt("dus2");
        const bool isArmourless = target && (!target->btl || target->btl->force());
        if (target && dus2.isPresent() && isArmourless) {
            if (dus2 == "默认") {
                isSkipped = true;
            } else {
                isHandled = Util::playSoundFromStr(source, "dus2", volume) != nullptr;
            }
        }
    }
    if (!isHandled && !isSkipped && uo.isPresent()) {
        // Here the inner record comes before `uo`, the reverse of the order for `dus2`.
        const Value& source = inner.opt("dus").isPresent() ? inner : uo;
        if (source.opt("dus").isPresent())
            isHandled = Util::playSoundFromStr(source, "dus", volume) != nullptr;
    }
    if (!isHandled && who) {
        // The attacker's side answers last: the box's `dus`, or else that of the current clip,
        // which for a prop is its user's. This one plays at volume 1 and not at the attacker's
        // volume scale.
        const Ref<ZGameSprite> owner = who->prop_user ? who->prop_user : who;
        const Value property = owner->mcObj().opt("property");
        const Value& source = ho.opt("dus").isPresent() ? ho : property;
        if (source.opt("dus").isPresent()) isHandled = Util::playSoundFromStr(source, "dus", 1) != nullptr;
    }
    return isHandled;
}

// A critical hit wins over the box's own factor: with `hitShakeScale` 1.2 on the box, the zoom
// still goes to 1.06, for 300 ms. The attacker's clip is asked when neither gives a factor.
// `isPunched` tells start() to leave out the smaller punch for a long shake.
void HitEffectLogic::punchCamera(const Value& ho, bool& isPunched) {
    const auto scene = ZWorld::instance;
    if (!scene || !who || !who->isCameraFollow) return;
    double factor = ho.opt("onHit").opt("hitShakeScale").numberOr(kNaN);
    double ms = kPunchMs;
    const auto target = Value(u_who).as<ZGameSprite>();
    if (target && target->uaObj.opt("isCrit").truthy()) {
        factor = kCritPunch;
        ms = kCritPunchMs;
    }
    if (isNaN(factor)) factor = who->clipProperty("hitShakeScale").numberOr(kNaN);
    if (isNaN(factor)) return;
    scene->shakeScale(factor, ms);
    isPunched = true;
}

// The attacker holds still while the target shakes.
void HitEffectLogic::freezeAttacker(const Value& finCS, int stopTime) {
    const Value box = finCS.opt("o");
    // The flag `hns` on the attack box, or on its inner record if it has one, lets the attacker
    // carry on.
    const Value noStop = box.opt("o").isPresent() ? box["o"].opt("hns") : box.opt("hns");
    if (box.isPresent() && noStop.truthy()) return;
    if (!who || who->isDie || who->isDispose()) return;

    // An attacker already held by another effect is taken over only by a longer shake: a holder
    // with num 4 gives way to num 6, but not to num 4 with gsNum 3. The former holder then no
    // longer finds itself in setStopObj, so its end does not set the attacker playing early.
    const auto holder = who->setStopObj.as<HitEffectLogic>();
    const bool isWeaker = holder && (holder->num < num || holder->num < gsNum);
    if (who->isPlay() || who->isLoopStop() || isWeaker) {
        who->stop();
        who->setStopObj = Value(this);
        isSetStop = true;
    } else if (who->zml && who->zml->isMoveing) {
        // An attacker whose animation stands still but who is moving has just its movement
        // stopped.
        who->zml->stop();
        isSetMoveStop = true;
    } else {
        return;
    }
    // While this timer is pending, delayPlayTime is not 0, and whoFin() leaves the attacker
    // stopped. With a stopTime of 0 the hold lasts until the attacker's part of the shake ends.
    if (stopTime != 0) delayPlayTime = ZSetTimeout::setTimeout(bind(&C::timedRelease), stopTime);
}

// Needs `u_who` and a library that has the clip; start() has checked both. Depth and volume come
// from the target, while the facing comes from the attacker.
Ref<ZClip> HitEffectLogic::makeSpark(const Choice& choice, bool isPlaySound) {
    const auto target = Value(u_who).as<ZGameSprite>();
    ClipOptions options;
    options.isPlaySound = isPlaySound;
    options.initObj = Value::record({{"volumeScale", u_who->volumeScale()}});
    if (target && !isNaN(target->maxEffectScale))
        options.initObj.set("maxEffectScale", target->maxEffectScale);
    const auto spark = make<ZClip>(choice.library(), choice.mcName(), options);
    spark->setJScale(u_who->jScale());
    spark->setValue("isShowBlood", choice.record.opt("isShowBlood").truthy());
    spark->setValue("u_who", Value(u_who));
    if (who && who->gameDirection() < 0) spark->setDirection(-1);

    const Value style = choice.style;
    // A colour that cannot be read leaves the spark untinted.
    if (style.opt("duec").isPresent())
        if (const auto tint = tintOf(style["duec"])) spark->setColor(*tint);
    if (style.opt("duaBlend").isPresent()) spark->setBlendMode(BlendMode::named(style["duaBlend"].str()));
    if (style.opt("duas").isPresent()) spark->setScale(style["duas"].toNumber());
    if (style.opt("duaa").isPresent()) spark->setAlpha(style["duaa"].toNumber());
    return spark;
}

// An actor that the blow brings along, at the target.
void HitEffectLogic::createACP(const Value& ho) {
    const auto target = Value(u_who).as<ZGameSprite>();
    if (!target || !target->parent() || !who) return;
    const Ref<ZGameSprite> owner = who->prop_user ? who->prop_user : who;
    const std::string acp = ho["acp"].str();
    Value lib = owner->libObj();
    std::string mcName = acp;
    if (const auto colon = acp.find(':'); colon != std::string::npos) {
        lib = loadedLib(acp.substr(0, colon));
        mcName = acp.substr(colon + 1);
    }
    if (!hasClip(lib, mcName)) return;

    const Value mcObj = lib["mcObjs"][Text(mcName)];
    Ref<ZGameSprite> spawned;
    // A clip with this frame label is made into a full person. Any other becomes a plain sprite
    // that carries references to its user, the attacker and the target.
    if (mcObj.opt("frameLabels").opt("待机").isPresent()) {
        spawned = Util::newPerson(lib, mcName);
    } else {
        const Value spawn = Value::record({{"maxEffectScale", owner->maxEffectScale},
                                           {"volumeScale", owner->volumeScale()},
                                           {"prop_user", Value(owner)},
                                           {"parentZGS", Value(who)},
                                           {"hitZGS", Value(target)}});
        spawned = make<ZGameSprite>(lib, mcName, 1, false, false, kNaN, spawn);
    }
    if (!spawned) return;
    spawned->setGroup(who->group());
    // The new actor may already be disposed at this point, and must then not be placed or added to
    // the world.
    if (spawned->isDispose()) return;
    spawned->setX(target->x());
    spawned->setY(target->y());
    if (ZWorld::instance) {
        // The world and the parent are set before play(), so the first frame already finds both.
        spawned->setWorld(ZWorld::instance);
        ZWorld::instance->addProp(spawned);
    }
    if (const auto layer = target->parent()) layer->addChild(spawned);
    spawned->play();
}

void HitEffectLogic::scheduleDelayedEffect(const Value& libObj, std::string_view mcName, const Value& options,
                                           double delay, std::optional<Point> p) {
    // Drops a library that is still only a name, and a delay that is not a number. The point
    // travels as a record because the timer passes its arguments as values.
    if (!libObj.isRecord() || isNaN(delay)) return;
    const Value point = p ? Value::record({{"x", p->x}, {"y", p->y}}) : Value();
    ZSetTimeout::setTimeout(bind(&C::delayedEffect), delay, libObj, Value(mcName), options, point);
}

void HitEffectLogic::delayedEffect(const Value& libObj, const std::string& mcName, const Value& options,
                                   const Value& p) {
    // dispose() clears `u_who`, so a timer that fires after it shows nothing.
    const auto target = Value(u_who).as<ZGameSprite>();
    // An actor shows the clip itself unless `showType` is 1; an absent `showType` counts as not 1.
    // With 1, or for a target that is no actor, a free clip is added to the attacker's parent
    // instead.
    if (target && options.opt("showType").toNumber() != 1) {
        target->showEffectLib(libObj, mcName, 1, kNaN, options, true);
        return;
    }
    if (!u_who || !u_who->parent() || !who || !who->parent()) return;

    ClipOptions clipOptions;
    clipOptions.initObj = Value::record({{"volumeScale", u_who->volumeScale()}});
    if (target && !isNaN(target->maxEffectScale))
        clipOptions.initObj.set("maxEffectScale", target->maxEffectScale);
    const auto clip = make<ZClip>(libObj, mcName, clipOptions);
    clip->setJScale(u_who->jScale());
    clip->setValue("u_who", Value(u_who));
    // No reference to this clip is kept, so it has to dispose itself when it completes.
    clip->completeDispose = true;
    if (p.isRecord()) {
        clip->setX(p["x"].toNumber());
        clip->setY(p["y"].toNumber());
    } else {
        // Without a hit point the clip goes to the middle of the standing actor, shifted by its
        // jump. With y 300, jumpY -40, a waiting height of 120 and scaleY 1, it lands at 300 - 40
        // - 60 = 200.
        const double standing = target ? target->waitHeight() * target->scaleY() : 0;
        const double height = target ? target->jumpY() : 0;
        clip->setX(u_who->x());
        clip->setY(u_who->y() + height - std::trunc(standing / 2));
        if (target) clip->setDirection(target->gameDirection());
    }
    if (options.opt("角度").isPresent()) clip->setRotation(options["角度"].toNumber() * Util::ONER);
    if (options.opt("s").isPresent()) clip->setScale(options["s"].toNumber());
    clip->play();
    who->parent()->addChild(clip);
}

void HitEffectLogic::throwSparks(Point p) {
    if (!Util::isShowParticle() || !who || !who->parent()) return;
    const auto sparks = make<ZParticle>();
    const double depth = who->jScale();
    // The sparks fly back, against the attacker's facing: for direction 1 and a power scale of 1,
    // the horizontal bounds are -5 and -20.
    const double away = -who->gameDirection();
    const Value burst = Value::record({{"num", kSparkCount},
                                       {"textures", "光点"},
                                       {"color", "0xff6600"},
                                       {"blend", "add"},
                                       {"smax", kSparkMaxSize * depth},
                                       {"smin", kSparkMinSize * depth},
                                       {"xmin", 5 * away * Util::powerScale},
                                       {"xmax", 20 * away * Util::powerScale},
                                       {"ymin", -20 * Util::powerScale},
                                       {"ymax", -5 * Util::powerScale},
                                       {"gmin", Util::powerScale},
                                       {"gmax", Util::powerScale},
                                       {"lmin", 200},
                                       {"lmax", 500},
                                       {"checkFloor", true},
                                       {"finDispose", true}});
    sparks->setX(p.x);
    sparks->setY(p.y);
    // The floor is measured from the emitter, at the attacker's `y`: a hit at 420 with the
    // attacker at 500 gives 80.
    sparks->floorY = who->y() - p.y;
    sparks->completeDispose = true;
    who->parent()->addChild(sparks);
    sparks->start(burst);
}

void HitEffectLogic::setTimeScale(double scale) {
    // Scales from the source interval, so repeated calls do not add up. A scale of 2 doubles the
    // time between swings.
    playTime = srcPlayTime * scale;
    if (retEffect) retEffect->setTimeScale(scale);
}

// Ends the shake early with everything hitFin() does, including the finish function. A spark that
// is still playing goes on to its end.
void HitEffectLogic::stopDelay() {
    if (!u_who) return;
    hitFin();
}

void HitEffectLogic::advanceTime(double /*time*/) {
    if (!who) return;
    const double now = ZSetTimeout::getNow();
    if (!who->isDie && !who->isDispose()) {
        // Something else may have set the attacker playing again during the hold. It is stopped
        // once more, but only while this effect is still the holder.
        if (isSetStop && who->isPlay() && who->setStopObj.as<HitEffectLogic>().get() == this) {
            who->stop();
        } else if (isSetMoveStop && who->zml) {
            who->zml->stop();
        }
    }
    // At most one swing is made per call, and only after more than playTime has passed since the
    // last.
    if (isHitFin || now - parTime <= playTime) return;

    parTime = now;
    const auto target = Value(u_who).as<ZGameSprite>();
    // moveNum changes sign at each step, so a target at 100 with moveNum 15 and 4 swings goes 115,
    // 100, 115, 100. For its own gsNum steps the attacker moves the opposite way.
    if (currNum < num && u_who) {
        const double to = u_who->x() + moveNum;
        if (target) {
            target->moveToX(to);
        } else {
            u_who->setX(to);
        }
    }
    if (currNum < gsNum && !who->isDispose()) who->moveToX(who->x() - moveNum);
    moveNum = -moveNum;
    ++currNum;
    if (currNum >= num) {
        // With no recoil of the attacker, both parts end together. Otherwise each ends at its own
        // count: with num 4 and gsNum 6, the target is done at step 4 and the attacker at step 6,
        // which then calls hitFin(). The repeated uWhoFin() calls in between return at once.
        if (gsNum == 0) {
            hitFin();
        } else {
            uWhoFin();
        }
    }
    if (gsNum != 0 && currNum >= gsNum) whoFin();
}

// The target's part.
void HitEffectLogic::uWhoFin() {
    if (isUWhoFin) return;
    isUWhoFin = true;
    if (u_who) {
        if (const auto target = Value(u_who).as<ZGameSprite>()) {
            target->moveToX(srcX);
        } else {
            u_who->setX(srcX);
        }
    }
    // The function is copied first because what it runs may dispose this effect, and dispose()
    // empties `hitFinFun`.
    if (const Function finish = hitFinFun) guardQuietly([&] { finish(cs); });
    if (isWhoFin) hitFin();
}

// The attacker's part.
void HitEffectLogic::whoFin() {
    if (isWhoFin) return;
    isWhoFin = true;
    if (who && !who->isDispose()) {
        if (gsNum != 0) who->moveToX(whoSrcX);
        if (isSetStop) {
            isSetStop = false;
            // The attacker plays on only if no timed release is pending and no other effect has
            // taken over the hold.
            if (delayPlayTime == 0 && who->setStopObj.as<HitEffectLogic>().get() == this) who->play();
        }
        if (isSetMoveStop) {
            isSetMoveStop = false;
            if (delayPlayTime == 0 && who->zml) who->zml->play();
        }
    }
    if (isUWhoFin) hitFin();
}

// The whole shake.
void HitEffectLogic::hitFin() {
    // The flag is set before the two parts run, because each of them calls hitFin() again when the
    // other is already done.
    if (isHitFin) return;
    isHitFin = true;
    const Ref<HitEffectLogic> self(this);
    AnimationClock::remove(this);
    // The attacker's part goes first, so it is back in place before uWhoFin() calls the finish
    // function.
    whoFin();
    uWhoFin();
    // With a spark still playing, disposal is left to sparkComplete().
    if (!retEffect) dispose();
}

void HitEffectLogic::timedRelease() {
    // Marks the timer as spent; from here on, whoFin() and dispose() no longer wait for it.
    delayPlayTime = 0;
    if (!who || who->isDispose()) return;
    if (isSetMoveStop) {
        isSetMoveStop = false;
        if (who->zml) who->zml->play();
    } else if (who->setStopObj.as<HitEffectLogic>().get() == this) {
        isSetStop = false;
        who->play();
    }
}

void HitEffectLogic::sparkComplete() {
    const Ref<HitEffectLogic> self(this);
    dropSpark();
    // The target is given up here even if the shake is still running, so effectOf() no longer
    // finds this effect. The shake then ends in hitFin(), which disposes the effect since the
    // spark is gone.
    leaveTarget();
    if (isHitFin) dispose();
}

void HitEffectLogic::dropSpark() {
    if (!retEffect) return;
    retEffect->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&C::sparkComplete));
    Util::disposeDisplay(retEffect);
    retEffect = nullptr;
}

// The target is no longer this effect's to own.
void HitEffectLogic::leaveTarget() {
    if (!ownedTarget_) return;
    const auto owner = hitEffectD().find(ownedTarget_.get());
    // A newer effect may have taken the entry over, and that one must stay in the table.
    if (owner != hitEffectD().end() && owner->second.lock().get() == this) hitEffectD().erase(owner);
}

void HitEffectLogic::safetyTimeout() {
    // The timer has fired, so its id is cleared and dispose() will not try to cancel it.
    safetyTimer_ = 0;
    Log::debug("打击效果超时未销毁，强制进行销毁");
    // Lets the finish function run and the target return to its place before disposal, which does
    // neither.
    if (!isHitFin) hitFin();
    dispose();
}

void HitEffectLogic::dispose() {
    if (isDispose()) return;
    // Taking the effect out of the live list below may drop the last other reference, so this one
    // keeps it alive until the end of the method.
    const Ref<HitEffectLogic> self(this);
    if (safetyTimer_ != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(safetyTimer_);
    safetyTimer_ = 0;
    // Marks the effect as disposed before the clean-up, so a nested call to dispose() returns at
    // the first check.
    Object::dispose();
    isHitFin = true;
    hitFinFun = {};
    AnimationClock::remove(this);
    dropSpark();
    leaveTarget();
    ownedTarget_ = nullptr;
    auto& effects = liveEffects();
    std::erase_if(effects, [this](const Ref<HitEffectLogic>& effect) { return effect.get() == this; });
    u_who = nullptr;
    // The attacker stays known while a timed release is due, which must still free it.
    if (delayPlayTime == 0) who = nullptr;
    cs = nullptr;
}

}  // namespace quorin
