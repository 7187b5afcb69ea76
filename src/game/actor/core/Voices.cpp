/*
 * Everything the actor says goes through one slot, psc, with pscType telling what kind of voice
 * took it last. Voices::speak empties the slot, fills it and has SoundPlayCompleteCheck free it
 * again; cryOut decides whether a hurt or attack cry may take it at all. Ambient points are
 * separate: addAroundSound keeps their lists, and each move of the actor passes them to the world
 * through flushAroundSound.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "movie/sound/SoundPlayCompleteCheck.h"
#include "platform/audio/SoundChannel.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"
#include "tooles/util/Sounds.h"

// An actor's one voice, and the ambient sound points that its clip carries.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr double kVoiceVolume = 2;
// Belongs to neither pair of cries, so a cry of either pair cuts a named voice off.
constexpr int kNamedVoice = 0;

/// A kind of cry: the clip property that lists its sounds, and the one under which they are kept parsed.
struct Cry {
    Key property;
    Key parsed;
    int type;
    double slotMs;
};
/// A cry and its strong form, which may cut it off.
struct Cries {
    Cry plain;
    Cry strong;
};

constexpr Cries kHurtCries{{"unAttackSound", "uoarr", 1, 1000}, {"unAttackSound2", "uoarr2", 2, 2000}};
constexpr Cries kAttackCries{{"attackSound", "asarr", 3, 1000}, {"attackSound2", "asarr2", 4, 2000}};

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("personSoundPlay", &C::personSoundPlay, {{}, {}, 2, 2000})
                          .method("formatUobj", &C::formatUobj)
                          .method("playPersonSound", &C::playPersonSound, {{}, {}, 1000})
                          .method("playHurtVoice", &C::playHurtVoice)
                          .method("flushAroundSound", &C::flushAroundSound)
                          .property("psc", [](C& actor) { return actor.psc; })
                          .field("pscType", &C::pscType);

}  // namespace

struct ZGameSprite::Voices : ActorFacet {
    using ActorFacet::ActorFacet;

    void speak(std::string_view soundName, std::string_view libName, int type, double volume, double slotMs);
    void silence() const;
    void freeSlot() const { actor.psc = nullptr; }
    Value soundsOf(const Cry& cry) const;
    void cryOut(const Cries& cries, bool wantsStrong) const;

    /// Lists of ambient points.
    std::vector<Value> aroundSoundV;
};

void ZGameSprite::Voices::speak(std::string_view soundName, std::string_view libName, int type, double volume,
                                double slotMs) {
    // The old sound's check has to end before psc is overwritten; otherwise its freeSlot could
    // empty the slot under the new sound.
    silence();
    actor.pscType = type;
    actor.psc =
        Util::playSound(soundName, libName.empty() ? MaybeText() : std::string(libName), {.volume = volume});
    if (actor.psc) SoundPlayCompleteCheck::check(actor.psc, bind(&Voices::freeSlot), slotMs);
}

void ZGameSprite::Voices::silence() const {
    if (!actor.psc) return;

    SoundPlayCompleteCheck::stopCheck(actor.psc);
    actor.psc->stop();
    // pscType keeps its old value, which does no harm: cryOut lets a cry in whenever psc is null.
    freeSlot();
}

void ZGameSprite::personSoundPlay(std::string_view soundName, std::string_view libName, double volume,
                                  double playTimeout) {
    voices_->speak(soundName, libName, kNamedVoice, volume, playTimeout);
}

// Turns a record of library to names into a flat list, last name first: {x: "a|b"} gives {l: x, m:
// b} and then {l: x, m: a}.
Value ZGameSprite::formatUobj(const Value& parsed) const {
    const Value sounds = Value::list();
    for (const auto& [libName, names] : parsed.entries()) {
        if (names.isAbsent()) continue;

        const auto soundNames = text::split(names.str(), "|");
        for (auto sound = soundNames.rbegin(); sound != soundNames.rend(); ++sound)
            sounds.push(Value::record({{"l", libName}, {"m", *sound}}));
    }
    return sounds;
}

void ZGameSprite::playPersonSound(const Value& arr, int type, double playTimeout) {
    // An empty draw leaves the current voice alone, as speak is not reached.
    if (const Value sound = Util::getRandomObj(arr); sound.isPresent())
        voices_->speak(sound["m"].str(), sound["l"].str(), type, kVoiceVolume, playTimeout);
}

// Parses on first use and stores the list in the clip's own property record, so later cries find
// it there. The caller must have made sure that the clip has properties.
Value ZGameSprite::Voices::soundsOf(const Cry& cry) const {
    const Value properties = actor.mcObj()["property"];
    if (properties[cry.parsed].isAbsent() && properties[cry.property])
        properties.set(cry.parsed, actor.formatUobj(Util::formatParams(properties[cry.property])));
    return properties[cry.parsed];
}

// A cry of the other pair, or a named voice, is cut off. Within the pair a plain cry waits for a
// free slot, and a strong one also replaces a plain one: type 2 interrupts 1, but neither 1 nor 2
// interrupts 2.
void ZGameSprite::Voices::cryOut(const Cries& cries, bool wantsStrong) const {
    if (actor.mcObj().opt("property").isAbsent()) return;

    // A clip without strong sounds falls back to the plain cry, type included, so it gains no
    // right to interrupt.
    const bool isStrong = wantsStrong && actor.clipProperty(cries.strong.property);
    const Cry& cry = isStrong ? cries.strong : cries.plain;
    if (actor.pscType != cries.plain.type && actor.pscType != cries.strong.type) silence();

    const bool hasItsTurn = !actor.psc || (isStrong && actor.pscType != cries.strong.type);
    if (const Value sounds = soundsOf(cry); hasItsTurn) actor.playPersonSound(sounds, cry.type, cry.slotMs);
}

void ZGameSprite::playAttackVoice(const Value& attackBox) {
    const std::string options = attackBox.opt("oi").str();
    const bool knocksDown = text::contains(options, "击飞") || text::contains(options, "击倒");
    voices_->cryOut(kAttackCries, knocksDown && text::contains(options, "破防"));
}

void ZGameSprite::playHurtVoice(std::string_view label) {
    voices_->cryOut(kHurtCries, label.starts_with("击飞") || label.starts_with("击倒"));
}

// Ambient sound.

void ZGameSprite::addAroundSound(const Value& points) {
    auto& lists = voices_->aroundSoundV;
    // The same list object is taken once; an equal but separate list counts as new.
    if (std::ranges::any_of(lists, [&](const Value& list) { return list.same(points); })) return;

    lists.push_back(points);
    addEventListener(EVENT_SPRITE_MOVE_LISTENER, bind(&C::flushAroundSound));
    flushAroundSound();
}

void ZGameSprite::flushAroundSound() {
    const auto scene = placedWorld();
    // Outside a world the lists are kept for a later flush.
    if (!scene) return;

    std::erase_if(voices_->aroundSoundV, [&](const Value& points) {
        bool isKnown = false;
        // The |= has no short circuit, so each point is updated even after one is known. A list
        // goes when the world knows none of its points, as does an empty list.
        for (const Value& point : points.items()) isKnown |= scene->modifyAroundSoundObj(point);
        return !isKnown;
    });
}

// A last cry is left to ring out.
void ZGameSprite::disposeVoices() {
    // The check is ended so that it does not call freeSlot on an actor that is being taken down.
    if (psc) SoundPlayCompleteCheck::stopCheck(psc);
    psc = nullptr;
    voices_->aroundSoundV.clear();
}

}  // namespace quorin
