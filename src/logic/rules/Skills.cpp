/*
 * Looks up skill rows in the loaded skill table, teaches default skills and applies meal effects
 * to fight data. getSkillObject finds a row, completes it with its action's fields and keeps it in
 * skillCatch, which lives only as long as the table it was read from. learnSkill works on a table
 * handed in by its caller, and formatEatObj goes from item to skill id to effect rows, each
 * applied by applyMealEffect.
 */
#include "logic/rules/Skills.h"

#include "game/role/RoleInfo.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Lists.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::GameUtil {
namespace {

constexpr std::string_view kSkillTable = "jinengbiao.jobj";

// The cached rows belong to the table, so the whole cache goes with it; the release of another
// library leaves it alone.
void tableReleased(const Event& event) {
    if (event.data == kSkillTable) skillCatch = nullptr;
}

// Tries three places in order: the action rows under the id as a key, then the action rows in
// which a row has the id as its numberID, and last the plain skill rows.
Value findSkillRows(const Value& table, const Value& id) {
    const Value actions = table["技能动作"];
    if (const Value rows = actions.opt(id.toKey())) return rows;
    for (const Value& rows : actions.items()) {
        for (const Value& row : rows.items()) {
            if (row.opt("numberID") == id) return rows;
        }
    }
    return table["技能"].opt(id.toKey());
}

// Writes into the table's own row. A row without an actionId, or with an action already, stays as
// it is, and the action's id and type are left out so that they don't overwrite the skill's own.
void mergeAction(const Value& row, const Value& table) {
    if (!row["actionId"] || row["action"]) return;
    for (const auto& [key, value] : table["技能操作"].opt(row["actionId"].toKey()).opt("0").entries()) {
        if (key.view() != "id" && key.view() != "type") row.set(key, value);
    }
}

void applyMealEffect(const Value& effect, const Value& fightData) {
    const std::string name = effect["var"].toText();
    if (fightData[name].isAbsent())
        return Log::debug(fmt::format("在人物数据中没有找到{}这个属性", name), Log::ERROR);
    // The value from before the first meal is kept under this key, and each later meal starts from
    // it. With a base of 200, a meal of "10%" gives 220, and a following one of "50" gives 250,
    // not 270.
    const std::string baseKey = "zsrc_" + name;
    if (fightData[baseKey].isAbsent()) fightData.set(baseKey, fightData[name]);
    const double base = fightData[baseKey].toNumber();
    if (isNaN(base))
        return Log::debug(fmt::format("在人物数据中{}这个属性不是个数字类型：{}", name, fightData[baseKey]),
                          Log::ERROR);
    if (effect["val"].isAbsent())
        return Log::debug(fmt::format("excel表中{}这个属性没有写变化后的val", name), Log::ERROR);

    std::string val = effect["val"].str();
    // The search starts at the second character, so a lone "%" is not taken for a percentage and
    // fails the number check below.
    const bool isPercent = val.find('%', 1) != std::string::npos;
    if (isPercent) val.pop_back();
    const double change = toNumber(val);
    if (isNaN(change))
        return Log::debug(fmt::format("excel表中{}这个属性变化后的val不是一个数值:{}", name, val),
                          Log::ERROR);

    const double fed = base + (isPercent ? base * change / 100 : change);
    fightData.set(name, fed);
    if (fightData["v_" + name].isPresent()) fightData.set("v_" + name, fed);
}

}  // namespace

Value skillCatch;

Value getSkillObject(const Value& id) {
    if (id.isAbsent()) return nullptr;
    if (const Value cached = skillCatch.opt(id.toKey())) return cached;
    const auto assets = ZAssetManager::getInstance();
    const Value table = assets->getLibObj(kSkillTable);
    const Value rows = table ? findSkillRows(table, id) : Value();
    if (rows.size() == 0) return nullptr;

    const Value row = rows[rows.size() - 1];
    mergeAction(row, table);
    if (!skillCatch) skillCatch = Value::record();
    assets->addEventListener(ZAssetManager::EVENT_REMOVE_LOAD, tableReleased);
    skillCatch.put(id, row);
    return row;
}

Value getSkillContent(std::string_view skillID) {
    return RoleInfo::getSkillContent(skillID);
}

bool checkSkillCon(const Value&, const Value&, const Value&) {
    return true;
}

void learnSkill(const Value& skillTable) {
    const auto role = RoleInfo::getInstance();
    const bool isDebug = ShowCurrScriptLogic::instance && ShowCurrScriptLogic::instance->isDebug;
    for (const auto& [id, rows] : skillTable.opt("技能动作").entries()) {
        for (const Value& row : lastFirst(rows)) {
            // Rows with a learnType are not default skills; only a debug run of the script teaches
            // them too.
            if (row["learnType"] && !isDebug) continue;
            if (row["job"].isAbsent()) row.set("job", "1");
            if (row["job"] == role->job() && !role->getSkill().opt(id))
                role->learnSkill(id.view(), 1, 0, /*isShowTip=*/false);
        }
    }
}

void formatEatObj(std::string_view itemId, const Value& fightData) {
    const Value skillID = RoleInfo::getInstance()->prop.opt(itemId).opt("skillID");
    if (!skillID) return;
    for (const Value& effect : lastFirst(getSkillContent(skillID.str()))) applyMealEffect(effect, fightData);
}

}  // namespace quorin::GameUtil
