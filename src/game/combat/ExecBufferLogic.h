#pragma once

#include <string_view>
#include <vector>

#include "runtime/Object.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class BasicPerson;
class Event;
class ZClip;
class ZGameSprite;

/// Runs an actor's lasting effects over time: buffer rows of the skill table that repeat or last, stuns,
/// and timed effect clips with their properties (slow, silence, confusion, tint, armour, damage or healing
/// at each show). It ends them, and puts the actor's walk speed, silence, confusion, tint and time scale
/// back to what the effects that still run ask for.
///
/// Timers run on the game clock; start times of stuns and lasting rows are taken from the server clock.
class ExecBufferLogic : public Object {
public:
    /// An effect that waits for a timer.
    struct Pending {
        enum class Kind {
            /// A buffer row waiting for its next application.
            Row,
            /// A delayed or repeating effect: {libObj, mcName, keepNum, keepTime, property, color, speed,
            /// zm}.
            Delayed,
            /// A lasting effect: {zm, property, color, speed}.
            Kept,
        };
        Kind kind = Kind::Row;
        ZSetTimeout::Id id = 0;
        Value o;
    };

    void construct(const Ref<ZGameSprite>& actor);

    /// The amount of a row's `val`: {num, bl: per cent} or {num, fuhao: "*" or "/"}. Kept on the row as
    /// `valObj`.
    static Value checkVal(const Value& row);
    /// Applies a buffer row once, and arranges its repeats or its end.
    void start(const Value& row);
    /// Stuns a fighter for `time` ms, unless it resists or a longer stun runs.
    void xuanyun(double time);
    /// Shows a timed effect clip on the actor and applies its properties. `pending` is the entry that a
    /// repeat comes from, and `zm` a clip that the effect is to use in place of one of its own.
    void playEffectLogic(const Value& libObj, std::string_view mcName, const Value& property = {},
                         double keepNum = 0, double keepTime = 0, double speed = 1, uint32_t color = 0xFFFFFF,
                         const Value& pending = {}, const Ref<ZClip>& zm = {});
    /// Shows row 0 of that key of the effect sheet on the actor, with `row` attached.
    void playEffect(const Value& eid, const Value& row = {});

    /// The record of the newest pending effect whose property has the key (its clip under `zm`, its
    /// properties under `property`), or undefined.
    Value checkKeep(Key key) const;
    bool immune(std::string_view element) const;
    /// Ends the running effects of those elements, "|"-separated.
    void cancelProperty(std::string_view elements);
    /// Ends every pending effect, and puts the actor back as it was.
    void cancelAllDelayCatch();
    void dispose() override;

    const std::vector<Pending>& delayIdCatch() const { return delayIdCatch_; }
    /// An effect clip of that name belongs to a pending effect.
    bool hasPendingClip(std::string_view mcName) const;
    /// The timed states by key; the stun is {time, execTime} under "眩晕".
    Value bufferObj = Value::record();

private:
    void applyRow(const Value& row);
    void scheduleRow(const Value& row);
    void repeatRow(const Value& row);
    void endRow(const Value& row);
    void stunEnd();

    bool resistsElement(const Value& property) const;
    Ref<ZClip> clipFor(const Value& libObj, std::string_view mcName, const Value& property);
    void applyProperties(const Value& property, const Ref<ZClip>& zm);
    void armourClip(double strength, const Ref<ZClip>& zm);
    void keepEffect(const Value& property, const Ref<ZClip>& zm, uint32_t color, double speed,
                    double keepTime, bool isGivenClip);
    void delayShow(const Value& libObj, std::string_view mcName, const Value& property, double keepNum,
                   double keepTime, uint32_t color, double speed, const Ref<ZClip>& zm);
    void delayShowFire(const Value& o);
    void keptTimeout(const Value& o);
    void keptClipDisposed(const Event& event);
    void armourBreakHandle();

    /// Steps of the end of a lasting effect: its armour, its clip.
    void dropArmourClip(const Ref<ZClip>& zm);
    void endClip(const Ref<ZClip>& zm);
    /// Both for the clip of an entry that has already left the list.
    void endClipOf(const Value& o);
    void endKept(const Value& o);
    /// Ends the earlier effects of an element, without putting anything back.
    void endElement(std::string_view element);
    void forgetElement(std::string_view element);
    void restoreState();

    int indexOf(const Value& o) const;
    void removeAt(int index);
    Value elementOf(const Value& o) const { return o.opt("property").opt("属性"); }

    Ref<ZGameSprite> actor_;
    BasicPerson* fighter_ = nullptr;
    std::vector<Pending> delayIdCatch_;
    ZSetTimeout::Id stunId_ = 0;
    /// The actor's own armour setting before a timed armour effect changed it, and the clips of such effects.
    double srcBati_ = kNaN;
    std::vector<Ref<ZClip>> batiClips_;
    bool isListeningToBreak_ = false;
};

}  // namespace quorin
