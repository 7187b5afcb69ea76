/*
 * Supplies the records that fights are computed from: the hero's current values and rows of the
 * monster table. The rows whose ids begin with `b_` are collected by soulRows and serve two
 * caches, allSoulArr_ for the whole list and the shared gidDataCatch for single rows by model.
 */
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Drops.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// The soul rows that have been found, by model. It outlives restarts.
const Value gidDataCatch = Value::record();

Value monsterSheet() {
    return ZAssetManager::getInstance()->readJson(Util::tablePath("guaiwuNPCbiao.jobj")).opt("怪物表");
}

Value soulRows() {
    const Value souls = Value::list();
    for (const auto& [id, rows] : monsterSheet().entries()) {
        if (id.view().starts_with("b_") && rows.size() > 0) souls.push(rows[0]);
    }
    return souls;
}

}  // namespace

Value RoleInfo::getFightData() const {
    const Value data = getObject();
    data.set("job", job());
    data.set("exp", exp());
    data.set("eo", equipObj);
    return data;
}

Value RoleInfo::getMosterData(std::string_view id) const {
    Value row = nullptr;
    guardQuietly([&] {
        // An id with a brace in it goes to Util::getMosterData instead of being looked up in the
        // sheet; `row` stays null if the guarded step fails.
        row = text::contains(id, "{") ? Util::getMosterData(id) : role::firstRow(monsterSheet(), id);
    });
    return row;
}

Value RoleInfo::getAllSoulArr() {
    // An empty result is stored as null, so the next call reads the sheet again.
    if (!allSoulArr_) allSoulArr_ = role::unlessEmpty(soulRows());
    return allSoulArr_;
}

Value RoleInfo::getGidDataFramoModel(std::string_view model) {
    if (Value cached = gidDataCatch[model]) return cached;

    try {
        for (const Value& row : soulRows().items()) {
            if (row["model"].maybeText() != model) continue;

            gidDataCatch.set(model, row);
            return row;
        }
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("getGidDataFramoModel异常:{}", error.what()));
    }
    // A miss is not cached and is searched for again next time.
    return nullptr;
}

MaybeText RoleInfo::getGidFromModel(std::string_view model) {
    return getGidDataFramoModel(model).opt("id").maybeText();
}

}  // namespace quorin
