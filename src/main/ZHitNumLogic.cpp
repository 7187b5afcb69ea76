/*
 * Prints the combat number curves on a developer console and publishes this object's methods as
 * hooks in the shared function table. A command reads its level through `levelOf`, calls the curve
 * method on the object directly, not through the table, and answers the console that asked through
 * `Console`. `construct` registers the commands, and `init` then stores the table in `pluginObj`
 * and binds the methods under their string keys.
 */
#include "main/ZHitNumLogic.h"

#include <ranges>

#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/module/Module.h"
#include "plugins/PluginIdentity.h"
#include "runtime/codec/Json.h"

namespace quorin {
namespace {

const auto kClass = definePlugin<ZHitNumLogic>(
    "main.ZHitNumLogic",
    {.id = "ZHitNumPlugin", .version = "0.0.23", .name = "灰谷之誓打击数值逻辑", .needsRestart = true});

/// The levels that a developer command lists when it is given none.
constexpr int kListedLevels = 100;

// Goes through `Value`, so a computed number prints by the same rules as the record fields that
// `getpersonnum` prints with `toText`.
std::string numberText(double number) {
    return Value(number).toText();
}

/// A command's way of answering the console that asked.
struct Console {
    MaybeText name;

    void say(std::string_view line) const { DebugUDP::getInstance()->showlog(line, name); }
};

/// The level that a command was given, or none for an empty parameter.
std::optional<int> levelOf(const Value& parameter) {
    // A parameter of 0 is a level and not a missing one: the optional then holds 0 and tests true.
    // No range is checked here, so the curve gets whatever `toInt` gives.
    if (parameter.isAbsent() || parameter.str().empty()) return std::nullopt;
    return parameter.toInt();
}

/// A command that reports one curve: one line for a given level, else one for each of the first hundred
/// levels with the increase over the level before.
template <class Curve>
void curveCommand(Key name, std::string_view desc, std::string_view label, Curve curve) {
    // Copied into a string because the command outlives this call, while the view does not own its
    // text.
    const std::string prefix(label);
    // The inner `name` hides the outer one: outside it is the command's key, inside it is the
    // console to answer.
    DebugUDP::addCommend(name, Function([prefix, curve](const Value& parameter, const Value& name) {
                             const Console console{name.maybeText()};
                             if (const auto lv = levelOf(parameter)) {
                                 return console.say(fmt::format("等级:{}{}{}", parameter.str(), prefix,
                                                                numberText(curve(*lv))));
                             }
                             // Starting from 0 makes the increase of level 1 its whole value: a
                             // curve of 100, 130 prints +100, then +30.
                             double previous = 0;
                             for (int lv = 1; lv <= kListedLevels; ++lv) {
                                 const double value = curve(lv);
                                 console.say(fmt::format("等级:{}{}{} +{}", lv, prefix, numberText(value),
                                                         numberText(value - previous)));
                                 previous = value;
                             }
                         }),
                         desc);
}

}  // namespace

void ZHitNumLogic::construct() {
    // Each command captures this strong reference, so the object stays alive for as long as a
    // command is registered.
    const Ref<ZHitNumLogic> self(this);
    DebugUDP::addCommend(
        "等级经验", Function([self](const Value& parameter, const Value& name) {
            // This command has no listing: without a parameter it reports level 0.
            const int lv = levelOf(parameter).value_or(0);
            Console{name.maybeText()}.say(fmt::format("经验:{}", numberText(self->getLvExp(lv))));
        }),
        "获取等级对应的经验值");
    DebugUDP::addCommend("等级金币消耗", Function([self](const Value& parameter, const Value& name) {
                             const Console console{name.maybeText()};
                             // Takes the level as text, to serve both the parameter as it was
                             // typed and the loop's counter.
                             const auto line = [&](std::string_view lv, double money) {
                                 console.say(fmt::format("等级:{} 消耗金币:{}", lv, numberText(money)));
                             };
                             if (const auto lv = levelOf(parameter))
                                 return line(parameter.str(), self->getEquipLVMoney(*lv));
                             for (int lv = 1; lv <= kListedLevels; ++lv)
                                 line(std::to_string(lv), self->getEquipLVMoney(lv));
                         }),
                         "获取等级对应的金币消耗情况");
    DebugUDP::addCommend(
        "getpersonnum", Function([self](const Value&, const Value& name) {
            // The reference holds the world during the report; with no world the command prints
            // nothing.
            const Ref<ZWorld> world = ZWorld::instance;
            if (!world) return;
            const Console console{name.maybeText()};
            // Walks a copy, from last to first, so a change to the world's list during the output
            // cannot upset the loop. The view takes over the temporary vector and keeps it until
            // the loop ends.
            for (const Ref<BasicPerson>& person : std::vector(world->persons) | std::views::reverse) {
                const Value fd = person->fightData();
                if (fd.isAbsent()) continue;
                // The health comes from the person, the other numbers from its fight data, and the
                // level is worked out by `getLV`.
                console.say(fmt::format("{}:\n生命:{}\n等级:{}\n伤害:{}-{}\n防御:{}\n护甲防御:{}\n",
                                        person->name, numberText(person->maxHP), self->getLV(fd),
                                        fd["minAtk"].toText(), fd["maxAtk"].toText(), fd["def"].toText(),
                                        fd["btdef"].toText()));
            }
        }),
        "获取所有人物数值");
    curveCommand("等级HP", "获取等级对应的HP", " HP:", [self](int lv) { return self->getLevelHP(lv); });
    curveCommand("等级防御力", "获取等级对应的防御力",
                 " DEF:", [self](int lv) { return self->getLVDEF(lv); });
    curveCommand("等级护甲", "获取等级对应的护甲", " 护甲:", [self](int lv) { return self->getLVHJ(lv); });
    // Written out instead of using `curveCommand`, because `getLVATK` returns a record and its two
    // numbers have to be subtracted one by one.
    DebugUDP::addCommend(
        "等级攻击力", Function([self](const Value& parameter, const Value& name) {
            const Console console{name.maybeText()};
            if (const auto lv = levelOf(parameter)) {
                return console.say(
                    fmt::format("等级:{} ATK:{}", parameter.str(), json::stringify(self->getLVATK(*lv))));
            }
            Value previous = Value::record({{"max", 0}, {"min", 0}});
            for (int lv = 1; lv <= kListedLevels; ++lv) {
                const Value atk = self->getLVATK(lv);
                // The increases stand with the maximum first: going from {max 10, min 8} to {max
                // 13, min 10} prints +(3-2).
                console.say(fmt::format("等级:{} ATK:{} +({}-{})", lv, json::stringify(atk),
                                        numberText(atk["max"].toNumber() - previous["max"].toNumber()),
                                        numberText(atk["min"].toNumber() - previous["min"].toNumber())));
                // Keeping the record is enough, since `getLVATK` makes a new one for each call.
                previous = atk;
            }
        }),
        "获取等级对应的攻击力");
}

void ZHitNumLogic::init(const Value&, const Value& table) {
    pluginObj = table;
    // `table` is a handle to a shared record, so setting a key through the const reference is seen
    // by its other holders.
    const auto hook = [&](Key key, const Function& function) { table.set(key, function); };
    hook("formatUserInfo", Function(this, &ZHitNumLogic::formatUserInfo));
    // A method pointer carries no C++ default arguments, so they are repeated here and must agree
    // with the header: -1 picks the difficulty of the current fight. The same holds for
    // `getFightingCapacity` below.
    hook("formatFightData", Function(this, &ZHitNumLogic::formatFightData).withDefaults({{}, -1}));
    hook("getLVATK", Function(this, &ZHitNumLogic::getLVATK));
    hook("getLVDEF", Function(this, &ZHitNumLogic::getLVDEF));
    hook("getLVHJ", Function(this, &ZHitNumLogic::getLVHJ));
    hook("underAttack", Function(this, &ZHitNumLogic::underAttack));
    hook("formatUserLevelInfo", Function(this, &ZHitNumLogic::formatUserLevelInfo));
    // The key differs from the method's name, as it does for `getLV` below. Callers look up the
    // key, so a method can be renamed but its key cannot.
    hook("getLVOutEXP", Function(this, &ZHitNumLogic::getOExp));
    hook("modifyRoleHP", Function(this, &ZHitNumLogic::modifyRoleHP));
    hook("getEquipLVMoney", Function(this, &ZHitNumLogic::getEquipLVMoney));
    hook("getLevelHP", Function(this, &ZHitNumLogic::getLevelHP));
    hook("getSoulLevelInfo", Function(this, &ZHitNumLogic::getSoulLevelInfo));
    hook("getLVBJ", Function(this, &ZHitNumLogic::getLVBJ));
    hook("getLVOutMoney", Function(this, &ZHitNumLogic::getLVOutMoney));
    hook("getFightingCapacity", Function(this, &ZHitNumLogic::getFightingCapacity).withDefaults({{}, -1}));
    hook("getFightingCapacityByFightData", Function(this, &ZHitNumLogic::getFightingCapacityByFightData));
    hook("getLVBuyMoney", Function(this, &ZHitNumLogic::getLVBuyMoney));
    hook("getLVFromFightData", Function(this, &ZHitNumLogic::getLV));
}

}  // namespace quorin

QUORIN_MODULE_ROOT(quorin::ZHitNumLogic)
