#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class ColorMatrixFilter;
class ZGameSprite;

/// The combat magic that the designers' clip scripts cast: raising corpses, tinting the sky, light orbs that
/// heal, strengthen, shield or merely fly, summoning a monster of the monster table, and a buffer string run
/// on a target. Each function is published in the function table under its own key; the effect leaves a
/// named point of the caster's frame as light orbs, whose arrival applies it.
class MagicRenascence : public Object {
public:
    static Ref<MagicRenascence> instance;
    static Ref<MagicRenascence> getInstance();

    void construct();

    /// Raises every corpse of the scene with seven orbs each. `num` limits nothing.
    void show(const Ref<ZGameSprite>& zg, double num, const Value& pstr, double color);
    /// Takes the scene light's background alpha to `al` in a second, holds it `keep` ms, and brings it back.
    void colourOfSky(double al, double r, double g, double b, double keep);
    /// Orbs from the caster's area to the target, or to the hero, that do nothing when they arrive.
    void magicEffect(const Ref<ZGameSprite>& zg, int num, const Value& pstr, const Ref<ZGameSprite>& followZG,
                     double color, double scale);
    /// Heals one ally through `num` orbs, each worth `addHP` (a number, or a share of the maximum with "%"),
    /// or together worth the gap up to `maxAdd` per cent of the maximum.
    void addHP(const Ref<ZGameSprite>& zg, int num, const Value& pstr, const Ref<ZGameSprite>& followZG,
               const Value& addHP, double color, double scale, int randType, double maxAdd);
    /// An attack buff on the hero, or on another melee ally.
    bool addAtk(const Ref<ZGameSprite>& zg, const Value& pstr, const Value& buffStr);
    /// An attack buff on every living ally but the caster.
    bool magicAddAllAtk(const Ref<ZGameSprite>& zg, const Value& pstr, const Value& buffStr);
    /// Summons a monster of the monster table beside the caster, on the caster's side.
    void zhaohuan(const Ref<ZGameSprite>& zg, const Value& mosterID, const Value& pstr, int showType);
    void magicBuffer(const Ref<ZGameSprite>& zg, const Ref<ZGameSprite>& target, const Value& bufferStr);
    /// A shield on an unshielded ally, preferring those who fight up close.
    void magicAddDef(const Ref<ZGameSprite>& zg, const Value& buffer, const Value& checkBuffer, double color,
                     const Value& pstr, const Ref<ZGameSprite>& followZG);
    void magicAddDefSelf(const Ref<ZGameSprite>& zg);
    /// Heals at once every ally standing within the span of the caster's area.
    void magicAddBufferByArea(const Ref<ZGameSprite>& zg, const Value& areaID, const Value& info, int type);

    /// Ends the bookkeeping of the attack buffs; the object itself lives on.
    void dispose() override;

    /// A running attack buff.
    struct AtkBuff {
        Ref<ZGameSprite> target;
        /// The parsed buffer string; its `time` is a number of milliseconds.
        Value bfo;
        /// The end, on the server clock.
        double timeout = 0;
        /// The hero's weapon glow while the buff runs.
        Ref<ColorMatrixFilter> f;
        /// The tint of the hero's "_guang" pictures before the buff, or null.
        Value srcImgColor;
    };
    std::vector<AtkBuff> addAtkCatch;

private:
    void publish();
    void raiseArrive(const Ref<ZGameSprite>& corpse, const std::shared_ptr<int>& arrivals);
    static void healStep(const Ref<ZGameSprite>& target, const Value& info);
    void buffStep(const Ref<ZGameSprite>& target, const Value& buffStr);
    void applyBuffers(const Ref<ZGameSprite>& target, const Value& bfo);
    AtkBuff* buffOf(const Ref<ZGameSprite>& target);
    void glow(const Ref<ZGameSprite>& hero, AtkBuff& buff);
    void buffTimeout(const Ref<ZGameSprite>& target);
    void endBuff(const Ref<ZGameSprite>& target);
    void summonRet(const Value& libObj, const Value& cs);
    static void shieldArrive(const Ref<ZGameSprite>& target, const std::string& buffer);

    /// The widest summoning smoke; fixed at its first use.
    double maxW = kNaN;
};

}  // namespace quorin
