/*
 * Handles the console commands that show or change the player's equipment, items, skills, level
 * and currency. A handler splits its parameter into words where it needs more than the plain text,
 * calls the RoleInfo singleton, and in many cases turns the returned code into a text for reply,
 * passing name along. Several of the modifying commands change the role without an answer. No
 * state is kept here, since the role is fetched anew through role(). addPlayer ties the handlers
 * to their command names and has to run before the commands can be used.
 */
#include "game/debug/commands/ConsoleCommands.h"
#include "game/role/RoleInfo.h"
#include "runtime/codec/Json.h"

namespace quorin::ConsoleCommands {
namespace {

constexpr std::string_view kNotEnoughMoney = "钱好像不够:(";

Ref<RoleInfo> role() {
    return RoleInfo::getInstance();
}

// Walks the list from its end, so the last entry is printed first. The detail row is looked up in
// the wuqi table by equipId; when there is none, the bare equipId is printed in its place.
void showequip(std::string_view, const MaybeText& name) {
    const Value list = role()->equip();
    if (!list.isList()) return reply("没有任何装备", name);

    std::string text;
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value owned = list[i];
        text += fmt::format("装备ID: {} 装备其它信息: <json>{}</json> ", owned.opt("id").toText(),
                            json::stringify(owned.opt("info")));
        // A missing position and position 0 both print no slot. clearequip reads the same field to
        // tell worn pieces from the rest.
        if (const Value position = owned.opt("position"); position && position != 0) {
            text += fmt::format("装备部位:{} ", position.toText());
        }
        const std::string equipId = owned.opt("equipId").toText();
        const Value row = role()->wuqi().opt(equipId);
        text += row ? fmt::format("装备详细数据: <json>{}</json>", json::stringify(row))
                    : fmt::format("装备详细数据ID: {}", equipId);
        text += "<br><br>";
    }
    reply(text + fmt::format("总装备数量: {}", list.size()), name);
}

// The whole parameter is taken as the ID, not its first word as in sellequip, so a blank in it
// stays part of the ID. Three result codes have a failure text of their own, and any other result
// is answered as success.
void equip(std::string_view parameter, const MaybeText& name) {
    switch (role()->setEquip(parameter)) {
        case RoleInfo::kRefused: return reply(fmt::format("{} 装备没有在背包中找到", parameter), name);
        case RoleInfo::kLevelTooLow: return reply(fmt::format("{} 装备等级不够", parameter), name);
        case RoleInfo::kNoTableRow: return reply(fmt::format("{} 没有找到装备的详细数据", parameter), name);
        default: return reply("装备成功", name);
    }
}

void unequip(std::string_view parameter, const MaybeText& name) {
    // Taking off goes through setEquip too, with an empty ID and the slot number: "unequip 3"
    // calls setEquip("", 3).
    role()->setEquip("", Words(parameter).integer(0));
    reply("卸下装备成功", name);
}

void sellequip(std::string_view parameter, const MaybeText& name) {
    const Words words(parameter);
    // The first word is the ID and the second the price, so "sellequip 12 50" offers piece 12 for
    // 50.
    if (role()->sellEquip(words.at(0), words.number(1)) == RoleInfo::kUnknown) {
        return reply("没有找到你要卖掉的这个装备:(", name);
    }
    reply("卖掉装备成功", name);
}

// Worn equipment stays. The replies of the sales go to this device only.
void clearequip(std::string_view, const MaybeText&) {
    const Value list = role()->equip();
    if (!list.isList()) return;
    // The loop walks a copy, so whatever a sale does to the live list cannot disturb the
    // iterators.
    const std::vector<Value> owned = list.peek<List>()->snapshot();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        if ((*it).opt("position").toInt() != 0) continue;
        // Only the ID is handed over, so sellequip finds no price word.
        sellequip((*it).opt("id").toText(), std::nullopt);
    }
}

// Same layout as showequip, but the rows come from prop by itemId. The total counts list entries,
// not pieces: two stacks of 5 and 7 are reported as 2.
void showitem(std::string_view, const MaybeText& name) {
    const Value list = role()->item();
    if (!list.isList()) return reply("没有任何道具", name);

    std::string text;
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value stack = list[i];
        const std::string itemId = stack.opt("itemId").toText();
        text += fmt::format("道具ID: {} 道具数量: {} ", itemId, stack.opt("num").toText());
        const Value row = role()->prop.opt(itemId);
        text += row ? fmt::format("道具详细数据: <json>{}</json>", json::stringify(row))
                    : fmt::format("道具详细数据ID: {}", itemId);
        text += "<br><br>";
    }
    reply(text + fmt::format("总道具数量: {}", list.size()), name);
}

void showallitems(std::string_view, const MaybeText& name) {
    replyJson(role()->prop, name);
}

void showallequips(std::string_view, const MaybeText& name) {
    replyJson(role()->wuqi(), name);
}

void buyItem(std::string_view parameter, const MaybeText& name) {
    const Words words(parameter);
    // A missing count, 0 and a negative count all buy one piece. "12 3 50" asks for 3 of item 12
    // at the price 50, and "12 0" for 1. The price is the third word, so it cannot be given
    // without a count.
    const int count = words.has(1) ? std::max(words.integer(1), 1) : 1;
    switch (role()->buyItem(words.at(0), count, words.number(2))) {
        case RoleInfo::kRefused: return reply(kNotEnoughMoney, name);
        case RoleInfo::kUnknown: return reply("没有找到你要购买的这个道具:(", name);
        default: return reply("购买成功", name);
    }
}

void buyEquip(std::string_view parameter, const MaybeText& name) {
    const Words words(parameter);
    // There is no count here, so the price is already the second word, where buyItem reads its
    // count.
    switch (role()->buyEquip(words.at(0), {}, words.number(1))) {
        case RoleInfo::kRefused: return reply(kNotEnoughMoney, name);
        case RoleInfo::kUnknown: return reply("没有找到你要购买的这个装备:(", name);
        default: return reply("购买成功", name);
    }
}

// Unlike a purchase, a sale takes the count as it stands.
void sellitem(std::string_view parameter, const MaybeText& name) {
    const Words words(parameter);
    // A missing count means 1, but "12 0" passes 0 and "12 -2" passes -2 on to sellItem. The price
    // is the third word, as in buyItem.
    const int count = words.has(1) ? words.integer(1) : 1;
    switch (role()->sellItem(words.at(0), count, words.number(2))) {
        case RoleInfo::kRefused: return reply("道具数量好像不够:(", name);
        case RoleInfo::kUnknown: return reply("没有找到你要卖掉的这个道具:(", name);
        default: return reply("卖掉道具成功", name);
    }
}

void learningskill(std::string_view parameter, const MaybeText& name) {
    const Words words(parameter);
    // A level that reads as 0 becomes 1. A missing point change becomes -1, while a written 0
    // stays 0: "7 2" learns skill 7 at level 2 with a change of -1, "7 2 0" with a change of 0.
    const int level = words.integer(1) == 0 ? 1 : words.integer(1);
    const int change = words.has(2) ? words.integer(2) : -1;
    // A std::exception thrown by learnSkill ends here as an error reply, and the success text is
    // not sent.
    try {
        role()->learnSkill(words.at(0), level, change);
    } catch (const std::exception&) {
        return reply("参数错误:(", name);
    }
    reply("学习成功", name);
}

void showallskill(std::string_view, const MaybeText&) {}

void showskill(std::string_view, const MaybeText& name) {
    replyJson(role()->getSkill(), name);
}

void showskillpoint(std::string_view, const MaybeText& name) {
    reply(fmt::format("技能点数:{} 技能数据:{}", role()->skillPoint(), json::stringify(role()->getSkill())),
          name);
}

void modifyskillpoint(std::string_view parameter, const MaybeText&) {
    role()->modifySkillPoint(Words(parameter).integer(0));
}

// The table is the first word, so it cannot hold a blank.
void modifyskill(std::string_view parameter, const MaybeText&) {
    const Words words(parameter);
    role()->modifySkill(json::parse(words.at(0)), words.integer(1));
}

void setuserlevel(std::string_view parameter, const MaybeText&) {
    role()->setLevel(Words(parameter).integer(0));
}

void modifyexp(std::string_view parameter, const MaybeText&) {
    // Read as a double first, because NaN can then be told apart from a real 0. Input that gives
    // NaN leaves the experience untouched.
    const double exp = Words(parameter).number(0);
    if (!isNaN(exp)) role()->addTotalExp(toInt(exp));
}

void modifyGold(std::string_view parameter, const MaybeText&) {
    // The text names the GM tool as the source of the change; modifyDiamond passes one of its own
    // in the same way.
    role()->modifyGold(Words(parameter).integer(0), true, "GM工具修改金币");
}

void modifyDiamond(std::string_view parameter, const MaybeText&) {
    role()->modifyDiamond(Words(parameter).integer(0), true, "GM工具修改钻");
}

void modifypower(std::string_view parameter, const MaybeText&) {
    role()->modifyPower(Words(parameter).integer(0));
}

void unequipitem(std::string_view parameter, const MaybeText& name) {
    if (!parameter.empty()) return;
    reply("请填写要卸下第几个战斗背包装备，eg:“unequipitem 3”就是卸下第三个战斗背包装备", name);
}

}  // namespace

// The first argument of add is the name typed at the console, so a handler can be renamed freely
// while its string cannot. The two purchase commands and those for gold and diamonds go by Chinese
// names. The "parameter" text tells the user what to type, so it has to follow the word order that
// the handler reads.
void addPlayer() {
    add("showequip", showequip, "显示当前玩儿家的所有装备");
    add("equip", equip, "把某个装备装备到身上").set("parameter", "装备的ID，请用showequip指令查看所有装备");
    add("unequip", unequip, "卸掉某个格子的装备").set("parameter", "格子的ID，从1开始");
    add("clearequip", clearequip, "卖掉所有的装备");
    add("showitem", showitem, "显示背包中的所有道具数据");
    add("showallitems", showallitems, "显示游戏中的所有的道具数据");
    add("showallequips", showallequips, "显示游戏中所有的装备数据");
    add("购买道具", buyItem, "购买道具")
        .set("parameter",
             "购买的道具ID，如果想要设置购买数量可以在道具ID后面加空格写入，如果要加入购买价钱可以在购买数量"
             "后面加空格写入");
    add("购买装备", buyEquip, "购买装备")
        .set("parameter", "购买的装备ID，如果想要设置购买价钱可以在装备ID后面加空格写入");
    add("sellitem", sellitem, "卖道具");
    add("sellequip", sellequip, "卖装备");
    add("learningskill", learningskill, "学习技能")
        .set("parameter", "技能的ID然后空格，技能的等级，空格技能的消耗点数（最后一个参数可不填）");
    add("showallskill", showallskill, "显示所有技能");
    add("showskill", showskill, "显示已经学习的所有技能");
    add("showskillpoint", showskillpoint, "显示技能点数");
    add("modifyskillpoint", modifyskillpoint, "修改技能点");
    add("modifyskill", modifyskill,
        "修改玩儿家技能,第一个参数是技能的json数据，第二个参数是技能点数（增量，可以是正或者负）");
    add("setuserlevel", setuserlevel, "设置任务等级");
    add("modifyexp", modifyexp, "修改经验值");
    add("修改钱", modifyGold, "修改钱");
    add("修改钻", modifyDiamond, "修改钻");
    add("modifypower", modifypower, "修改体力");
    add("unequipitem", unequipitem, "卸下战斗背包装备");
}

}  // namespace quorin::ConsoleCommands
