/*
 * Equips a new role from one row of a table and then sends it to its first scene. `show` only asks
 * for the table; the work is done in `loadRet`, which picks the first row under the role's job and
 * applies it cell by cell. The scene change comes last, so the state it saves already holds
 * everything granted before it.
 */
#include "logic/session/GameInitLogic.h"

#include <algorithm>

#include "game/role/RoleInfo.h"
#include "logic/mission/MissionLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kHeroSoulPieces = 20;

/// The entries of a cell such as "a|b"; none for an empty one.
std::vector<std::string> entriesOf(const Value& cell) {
    // The empty cell is answered here, so no caller depends on what splitting nothing gives.
    const std::string list = cell.str();
    return list.empty() ? std::vector<std::string>() : text::split(list, "|");
}

std::vector<std::string> reversed(std::vector<std::string> entries) {
    std::ranges::reverse(entries);
    return entries;
}

bool isForFightBag(const Value& item) {
    const int type = item.opt("type").toInt();
    return type == 4 || type == 5;
}

// Runs as the callback of `buyEquip`, so a granted piece is put on under the id that the purchase
// reports, not under the table's id.
void buyEquipRet(const Value& id) {
    RoleInfo::getInstance()->setEquip(id.str());
}

}  // namespace

Ref<GameInitLogic> GameInitLogic::instance;

Ref<GameInitLogic> GameInitLogic::getInstance() {
    return Util::managedInstance(instance);
}

void GameInitLogic::dispose() {
    Util::releaseInstance(instance, this);
    Object::dispose();
}

void GameInitLogic::show() {
    ZAssetManager::load("youxichushihua.jobj", Util::vmDir, bind(&GameInitLogic::loadRet));
}

void GameInitLogic::loadRet(const Value& table) {
    // The table can arrive after this object has been disposed.
    if (isDisposed()) return;

    const auto role = RoleInfo::getInstance();
    const std::string job = std::to_string(role->job());
    const Value rows = table.opt("Sheet1").opt(Util::getJobName(job));
    if (!rows.isList() || rows.size() == 0) return;
    const Value row = rows[0];

    role->setMaxBeibaoNum(row["beibao"].toInt());
    // Entries go in last first: "1|2|3" adds 3, then 2, then 1. Skills and equipment follow the
    // same order, items do not.
    for (const std::string& id : reversed(entriesOf(row["missionID"])))
        MissionLogic::getInstance()->addMission(id);
    if (row["coin"].isPresent()) role->modifyGold(row["coin"].toInt());
    if (row["exp"].isPresent()) role->addTotalExp(row["exp"].toInt());
    grantItems(row["prop"]);
    grantEquipment(row["equip"]);
    for (const std::string& id : reversed(entriesOf(row["skill"]))) role->learnSkill(id, 1);
    if (row["skillPoint"].isPresent()) role->modifySkillPoint(row["skillPoint"].toInt());
    // Pieces are given only at a count of zero, so running the grant again does not add another
    // twenty.
    if (role->getSoulNumByObj() == 0) role->addSoulNum(job, kHeroSoulPieces);

    ShowCurrScriptLogic::getInstance()->parse(row["sceneID"].maybeText(), row["warID"].maybeText(),
                                              /*isDisposeAll=*/true, /*isSave=*/true);
}

void GameInitLogic::grantItems(const Value& prop) {
    const auto role = RoleInfo::getInstance();
    addItemArr_ = entriesOf(prop);
    for (const std::string& entry : addItemArr_) {
        const std::vector<std::string> parts = text::split(entry, ":");
        const std::string& itemId = parts.at(0);
        // "7:3" gives three of item 7, and a bare "7" gives one. The price of 0 turns the purchase
        // into a gift.
        role->buyItem(itemId, parts.size() > 1 ? Value(parts[1]).toInt() : 1, /*money=*/0);
        if (isForFightBag(role->prop.opt(itemId))) role->setEquipItem(itemId);
    }
}

void GameInitLogic::grantEquipment(const Value& equip) {
    const auto role = RoleInfo::getInstance();
    addEquipArr_ = entriesOf(equip);
    for (const std::string& equipId : reversed(addEquipArr_)) {
        // A piece the role already has is skipped, so a repeated grant makes no duplicates.
        if (role->getEquipDataByDataId(equipId)) continue;
        role->buyEquip(equipId, nullptr, /*money=*/0, /*isDiamond=*/false, buyEquipRet);
    }
}

}  // namespace quorin
