/*
 * Takes the five known sheets out of the table, copies what remains and adds the equipment to the
 * copy by id, each row marked with its type. Weapons, armour and accessories go in one after
 * another, so for a shared id the later kind wins. The rows are marked in place, while the
 * caller's table gets none of the ids.
 */
#include "logic/tables/ParseWuqiZhuangbei.h"

#include "logic/tables/DerivedFiles.h"
#include "logic/tables/ParseDaojuLogic.h"

namespace quorin {

using namespace DerivedFiles;

namespace {

enum class EquipmentType { Weapon = 1, Armour = 2, Accessory = 3 };

void addEquipment(const Value& merged, const Value& sheet, EquipmentType type) {
    for (const auto& [id, rows] : sheet.entries()) {
        // Just the first row of a list counts; an entry without a record there is left out.
        const Value row = rows.isList() ? rows[0] : Value();
        if (!row.isRecord()) continue;

        row.set("type", type);
        if (type == EquipmentType::Accessory && row["job"].isAbsent()) row.set("job", "饰品");
        merged.set(id, row);
    }
}

}  // namespace

Value ParseWuqiZhuangbei::parse(const Value& libObj) {
    const Value weapons = takeSheet(libObj, "武器");
    const Value armour = takeSheet(libObj, "装备");
    const Value accessories = takeSheet(libObj, "饰品");
    const Value effects = takeSheet(libObj, "效果");
    const Value effectGroups = takeSheet(libObj, "效果组");

    // Copied after the sheets are out, so the raw ones do not stand beside the merged ids.
    const Value merged = libObj.shallowCopy();
    addEquipment(merged, weapons, EquipmentType::Weapon);
    addEquipment(merged, armour, EquipmentType::Armour);
    addEquipment(merged, accessories, EquipmentType::Accessory);
    ParseDaojuLogic::formatArrayToObject(effects);
    merged.set("effect", effects);
    merged.set("effectGroup", effectGroups);

    write(tableFolder(), "wuqizhuangbeibiao.jobj", merged);
    return merged;
}

}  // namespace quorin
