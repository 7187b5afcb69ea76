/*
 * Reads the arena's tiers and commentary out of one JSON table and keeps the arena's progress in
 * two places. Integer tags such as arenaNum go through RoleInfo, while the completion mark goes
 * through SaveLogic under its own key, so setTag and tagInt never touch it.
 */
#include "logic/arena/ArenaTable.h"

#include "game/role/RoleInfo.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

namespace quorin::arena {

namespace {

constexpr std::string_view kTable = "jingjichang.jobj";
constexpr std::string_view kFinKey = "arenaFin";

}  // namespace

Value tiers() {
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath(kTable));
    return table.opt("竞技场");
}

// The backward search means that of two rows sharing an id, the later one wins.
Value tier(int id) {
    const Value list = tiers();
    if (!list.isList()) return nullptr;
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value row = list[i];
        if (row.opt("id").toInt() == id && row.isRecord()) return row;
    }
    return nullptr;
}

Value commentary(std::string_view key) {
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath(kTable));
    const Value rows = table.opt("解说").opt(Key(key));
    if (rows.isList() && rows.size() > 0) return rows[0].opt("talk");
    return {};
}

// Empty parts are dropped before the draw, so "a;;b" picks between a and b only.
MaybeText pick(const Value& alternatives) {
    if (!alternatives.isText() || alternatives.view().empty()) return {};
    const Value list = Value::list();
    for (const std::string& part : text::split(alternatives.view(), ";")) {
        if (!part.empty()) list.push(Value(part));
    }
    return Util::getRandomStr(list);
}

// Absent tags read as 0, which callers take as no debt or no rounds won.
int tagInt(std::string_view key) {
    return RoleInfo::getInstance()->getTagValue(Key(key)).toInt();
}

void setTag(std::string_view key, const Value& value) {
    RoleInfo::getInstance()->setTagValue(Key(key), value);
}

bool isFin() {
    return SaveLogic::getInstance()->readFromSql(kFinKey).truthy();
}

void setFin(bool fin) {
    SaveLogic::getInstance()->saveToSql(kFinKey, fin, false);
}

}  // namespace quorin::arena
