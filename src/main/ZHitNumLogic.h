#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;
class ZWorld;

/// The entry object of the combat-numbers plugin. It publishes, in the shared function table, the number
/// rules of combat and growth: the level curves and prices, the derivation of fight data and fighting
/// capacity, and the resolution of a hit into a damage record. Nothing of the engine names this class.
class ZHitNumLogic : public Object {
public:
    // ---- Entry, hooks and developer commands (ZHitNumLogic.cpp) ----

    /// Registers the developer commands; runs when the module is loaded, before `init`.
    void construct();
    /// Writes the hooks into `table`, in place of whatever stood under their keys. `lang` is not used.
    void init(const Value& lang, const Value& table);

    /// The shared function table.
    Value pluginObj;

    // ---- Level curves and prices (Curves.cpp) ----

    /// A level's health, on which every other fight number rests.
    int getLevelHP(int lv);
    /// A new record {max, min}; `data.numObj.atk` multiplies both.
    Value getLVATK(int lv, const Value& data = {});
    double getLVDEF(int lv, const Value& data = {});
    /// Armour ("hujia").
    double getLVHJ(int lv);
    /// Critical chance ("baoji") in per cent.
    double getLVBJ(double lv);
    /// For the level table, or what a monster of that level yields (`isGetOut`).
    int getLevelExp(int lv, bool isGetOut = false);
    /// All experience of levels 1 to `lv`.
    double getLvExp(int lv);
    /// The experience that a monster of that level yields.
    int getOExp(int lv);
    /// The gold that raising an item to that level costs.
    double getEquipLVMoney(double lv);
    /// The coins that a monster of that level yields; keeps its fraction.
    double getLVOutMoney(int lv);
    int getLVBuyMoney(int lv);
    /// Level to a list of one record {exp}. Built once; the arguments are not used.
    Value formatUserLevelInfo(const Value& info = {}, const Value& job = {});
    /// A partner's level record, from its experience; null while the player has no level table.
    Value getSoulLevelInfo(const Value& soul);
    /// The level of a fight-data record; a text with a sign counts from the player's level. At least 1.
    int getLV(const Value& fd);

    std::map<int, int> levelHPCatch;
    /// By purpose (monster output or not), then level.
    std::map<std::pair<bool, int>, int> levelExpCatch;
    std::map<int, int> levelOExpCatch;
    /// The level table; absent until first asked for.
    Value userInfoObj;

    // ---- Fight data and fighting capacity (FightData.cpp) ----

    /// Fills in the fighting numbers of a record, in place, and gives it back. A `difficult` of -1 is the
    /// current fight's.
    Value formatFightData(const Value& fightData, int difficult = -1);
    int getFightingCapacityByFightData(const Value& fd);
    int getFightingCapacity(const Value& fd, int difficult = -1);
    /// Heals the player by that share of the maximum health, in the stage record.
    void modifyRoleHP(double bl);
    /// Accepts a role record, level, equipment, job and meal, and changes nothing.
    void formatUserInfo(const Value& roleObj = {}, const Value& levelObj = {}, const Value& equipObj = {},
                        const Value& job = {}, const Value& eatObj = {});

    // ---- Damage resolution (Damage.cpp) ----

    /// The damage record of a hit on `u_g`, also left as its `uaObj`; null when the hit deals nothing.
    Value underAttack(const Ref<ZGameSprite>& u_g, const Value& data);
    /// How much more a higher attacker deals: 1 within three levels, up to 3 (or 1/3) at fifteen.
    static double getLvScale(int aNum, int uNum);
    /// The share of its damage that a direct hit deals so soon after the pair's last one.
    double getHitTimeScale(const Ref<ZGameSprite>& a_g, const Ref<ZGameSprite>& u_g);

private:
    struct FightFormat;
    struct Damage;

    /// When each attacker last hit each target directly, on the wall clock.
    struct HitTimes {
        struct Pair {
            Weak<ZGameSprite> attacker;
            Weak<ZGameSprite> target;
            double time = 0;
        };
        std::map<std::pair<const void*, const void*>, Pair> pairs;
    };

    void worldDisposeHandle();

    std::optional<HitTimes> hitCatch;
};

}  // namespace quorin
