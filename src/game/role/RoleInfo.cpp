#include "game/role/RoleInfo.h"

#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Drops.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

Value monsterSheet() {
    return ZAssetManager::getInstance()->readJson(Util::tablePath("guaiwuNPCbiao.jobj")).opt("怪物表");
}

}  // namespace

Ref<RoleInfo> RoleInfo::instance;

Ref<RoleInfo> RoleInfo::getInstance() {
    if (!instance) instance = make<RoleInfo>();
    return instance;
}

double RoleInfo::startTime() const {
    notBuilt("RoleInfo::startTime");
    return 0;
}

int RoleInfo::roleId() const {
    notBuilt("RoleInfo::roleId");
    return 1;
}

int RoleInfo::job() const {
    notBuilt("RoleInfo::job");
    return 1;
}

void RoleInfo::saveProp(double) {
    notBuilt("RoleInfo::saveProp");
}

void RoleInfo::saveEquip(double) {
    notBuilt("RoleInfo::saveEquip");
}

Value RoleInfo::getMosterData(std::string_view id) const {
    if (Value chosen = Util::getMosterData(id)) return chosen;

    const Value rows = monsterSheet().opt(id);
    return rows.size() > 0 ? rows[0] : nullptr;
}

Value RoleInfo::getAllSoulArr() {
    if (allSoulArr_.size() > 0) return allSoulArr_;

    allSoulArr_ = Value::list();
    for (const auto& [id, rows] : monsterSheet().entries()) {
        if (id.view().starts_with("b_") && rows.size() > 0) allSoulArr_.push(rows[0]);
    }
    return allSoulArr_;
}

Value RoleInfo::getGidDataFramoModel(std::string_view model) {
    for (const Value& entry : getAllSoulArr().items()) {
        if (entry["model"] == model) return entry;
    }
    return nullptr;
}

}  // namespace quorin
