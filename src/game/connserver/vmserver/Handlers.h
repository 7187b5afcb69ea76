#pragma once

#include "game/connserver/vmserver/VMServer.h"

/// The plain handlers of the local server, each named after its request. They keep no state. One that takes
/// the request gives the reply item; one that takes a continuation answers by itself.
namespace quorin::vmserver {

// clang-format off

// The account and its role.
struct Version { static Value parse(const Value& request); };
struct Login { static Value parse(const Value& request); };
/// Gives the item only when there is no role.
struct GetRoleList { static Value parse(const Continuation& cs); };
struct RegisterRole { static void parse(const Continuation& cs); };
struct GetFollower { static Value parse(const Value& request); };
struct GetJson { static Value parse(const Value& request); };
struct SaveJson { static Value parse(const Value& request); };

// The tables of a job.
struct GetUserLevelInfo {
    static constexpr std::string_view kTable = "renwushujubiao.jobj";
    static void parse(const Continuation& cs);
};
struct GetSkillArr { static void parse(const Continuation& cs); };

// Fights.
struct GetMapUserSave { static Value parse(const Value& request); };
struct FightFin {
    static Value parse(const Value& request);
    /// Counts the fight {sceneid, isWin, exp, money} in the tally, and grants its experience and gold.
    static void settle(const Value& fight);
};

// Stamina, currencies and skills.
struct SetPower { static Value parse(const Value& request); };
struct ModifyGold { static Value parse(const Value& request); };
struct ModifyDiamond { static Value parse(const Value& request); };
struct ModifySkillPoint { static Value parse(const Value& request); };
struct UpdateSkill { static Value parse(const Value& request); };

// Belongings.
struct GetItem { static Value parse(const Value& request); };
struct GetEquip { static Value parse(const Value& request); };
struct BuyItem { static Value parse(const Value& request); };
struct BuyEquip { static Value parse(const Value& request); };
struct Sell { static Value parse(const Value& request); };
struct SetEquip { static Value parse(const Value& request); };
struct UpdateEquip { static Value parse(const Value& request); };

// clang-format on

}  // namespace quorin::vmserver
