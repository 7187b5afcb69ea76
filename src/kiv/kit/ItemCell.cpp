/*
 * Draws an item, soul, equipment or currency into a designer's cell in two steps. An entry of any
 * accepted shape is first read into a CellContent by table lookups, and that content then sets the
 * quality frames, marks, count and picture. A content without a row counts as unknown, and the
 * cell is emptied instead. Pictures are named children that get replaced, so one cell can be
 * filled again and again.
 */
#include "kiv/kit/ItemCell.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Sprite.h"
#include "runtime/Strings.h"
#include "tooles/util/Drops.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Looks.h"

namespace quorin::kit {
namespace {

constexpr std::string_view kPicture = "ico";
constexpr std::string_view kCount = "num_txt";
constexpr std::string_view kSoulMark = "魂石";
constexpr std::string_view kJobMarks[] = {"战士", "刺客", "法师"};
/// In drop tables; shops and the item table mark equipment 1.
constexpr int kDropEquipmentType = 2;
constexpr int kDiamondQuality = 5;
constexpr int kGoldQuality = 1;

bool isCurrency(std::string_view id) {
    return id == "钻" || id == "金币";
}

// Decides by the form of the id: the prefix "魂石:" is looked up as a prop, "b_" and "主角" as a
// partner. Any other id gives an absent value, which lets the caller go on to the equipment table.
Value soulRow(std::string_view id) {
    if (id.starts_with("魂石:")) return Util::getRandomPropData(id);
    if (!id.starts_with("b_") && id != "主角") return {};
    return RoleInfo::getInstance()->getMosterData(id);
}

/// A bare id: a currency, an item, a soul, or an equipment row.
CellContent describeId(std::string_view id, const Value& num) {
    CellContent content;
    content.id = std::string(id);
    content.count = num.isPresent() ? num.toText() : "";
    const auto role = RoleInfo::getInstance();
    // Currencies get a row made up here, with the id as its model, and return before the table
    // lookups with a fixed quality.
    if (isCurrency(id)) {
        content.row = Value::record({{"id", std::string(id)}, {"model", std::string(id)}});
        content.quality = id == "钻" ? kDiamondQuality : kGoldQuality;
        return content;
    }
    // The first table that knows the id wins: items, then souls, then equipment. An id that is
    // both an item and equipment is therefore read as an item here; `describe` corrects that for
    // drop rows marked as equipment.
    if (const Value item = role->prop.opt(id)) {
        content.row = item;
    } else if (const Value soul = soulRow(id)) {
        content.row = soul;
        content.isSoul = true;
    } else if (const Value equipment = role->wuqi().opt(id)) {
        content.row = equipment;
        content.isEquipment = true;
    }
    content.quality = content.row.opt("quality").toInt();
    return content;
}

/// Owned equipment, at its own level and quality.
CellContent describeEquipment(const Value& owned) {
    const auto role = RoleInfo::getInstance();
    CellContent content;
    content.row = role->getEquipData(owned);
    content.isEquipment = true;
    content.id = owned["equipId"].toText();
    // Without a row the content goes back before its quality and level are read, and `fill` then
    // empties the cell.
    if (!content.row) return content;
    content.quality = role->getEquipQuality(owned);
    // Owned equipment shows its level where other entries show a count: level 12 reads "12级".
    content.count = fmt::format("{}级", role->getEquipLevel(owned));
    return content;
}

void showPicture(const Ref<ZClip>& cell, const CellContent& content) {
    // A cell without the area "ico" gets no picture from here, although `placePicture` alone would
    // fall back to the whole cell. A picture left by an earlier fill still has to go.
    if (cell->getCurrAreaById(Value(kPicture)).isAbsent()) {
        if (const auto old = findChild(cell, kPicture)) cell->removeChild(old, /*dispose=*/true);
        return;
    }
    const std::string model = content.row.opt("model").isPresent() ? content.row["model"].toText() : "";
    if (content.isSoul) {
        // Souls take a head from "res/head": model "a1" becomes "头像_a1". The prefix is left off an
        // empty model so that it stays empty and `placePicture` only removes the old picture.
        placePicture(cell, kPicture, {model.empty() ? "" : "头像_" + model, "res/head"});
        return;
    }
    placePicture(cell, kPicture, {model, "res/prop", content.row.opt("color")});
}

}  // namespace

// The keys are tried in a fixed order and the first one present decides, so an entry with both
// `pid` and `id` is read by its `pid`.
CellContent describe(const Value& entry) {
    if (entry.isAbsent()) return {};
    if (!entry.isRecord()) return describeId(entry.toText(), {});
    if (entry.opt("itemId").isPresent()) return describeId(entry["itemId"].toText(), entry.opt("num"));
    if (entry.opt("equipId").isPresent()) return describeEquipment(entry);
    if (entry.opt("soulId").isPresent()) return describeId(entry["soulId"].toText(), {});
    if (entry.opt("pid").isPresent()) {
        const std::string pid = entry["pid"].toText();
        const Value num = entry.opt("num");
        if (entry.opt("type").toInt() != kDropEquipmentType) return describeId(pid, num);
        CellContent content = describeId(pid, num);
        // A drop {`pid`, `type` 2, `num` 3} whose id is also in the item table comes back from
        // `describeId` as an item. Row and quality are then taken from the equipment table, while
        // the count stays "3".
        if (!content.isEquipment && RoleInfo::getInstance()->wuqi().opt(pid)) {
            content.row = RoleInfo::getInstance()->wuqi()[pid];
            content.isEquipment = true;
            content.quality = content.row.opt("quality").toInt();
        }
        return content;
    }
    if (entry.opt("id").isPresent()) return describeId(entry["id"].toText(), entry.opt("num"));
    return {};
}

void showQuality(const Ref<DisplayObject>& cell, int quality) {
    for (const std::string_view frame : {"品质", "品质背景"})
        GameUtil::formatQ(findChild<Sprite>(cell, frame), quality);
}

void showJob(const Ref<DisplayObject>& cell, const Value& job) {
    // An absent job gives an empty name, which equals none of the marks, so all of them are
    // hidden.
    const std::string shown = job.isPresent() ? Util::getJobName(job.toText()) : "";
    for (const std::string_view mark : kJobMarks) {
        if (const auto each = findChild(cell, mark)) each->setVisible(mark == shown);
    }
}

// The content is returned for an unknown entry too; a caller can tell that case by its absent
// `row`.
CellContent fill(const Ref<ZClip>& cell, const Value& entry) {
    const CellContent content = describe(entry);
    if (!content.row) {
        clear(cell);
        return content;
    }
    cell->obj = entry;
    showQuality(cell, content.quality);
    showJob(cell, content.row.opt("job"));
    if (const auto mark = findChild(cell, kSoulMark)) mark->setVisible(content.isSoul);
    if (findChild(cell, kCount)) setChildText(cell, kCount, content.count);
    showPicture(cell, content);
    return content;
}

Ref<DisplayLoading> placePicture(const Ref<ZClip>& cell, std::string_view name, const Picture& picture,
                                 int index) {
    // The old picture goes before the model is checked, so an empty model works as a removal. It
    // also goes before the default index is worked out, which therefore doesn't count it.
    if (const auto old = findChild(cell, name)) cell->removeChild(old, /*dispose=*/true);
    if (picture.model.empty()) return nullptr;
    const auto shown = make<DisplayLoading>();
    shown->name = std::string(name);
    // The area is that of "ico" whatever `name` is, so pictures under different names share one
    // place.
    const Value area = cell->getCurrAreaById(Value(kPicture));
    const Rect box = area.isPresent() ? areaRect(area) : Rect{0, 0, cell->width(), cell->height()};
    shown->setPosition(box.x, box.y);
    shown->setSize(box.width, box.height);
    shown->autoScaleType = DisplayLoading::kFitShorterSide;
    if (picture.color.isPresent() && !picture.color.isNull()) shown->setColor(Util::toColor(picture.color));
    if (index < 0) {
        // Above the frame's back (the quality's own back, when the cell has one), below its border and marks.
        const auto back = findChild(cell, "品质背景");
        index = back ? cell->getChildIndex(back) + 1 : 1;
    }
    // A caller may have worked out the index while the old picture was still a child. With 4
    // children the top is 4; once the old picture is gone 3 remain, and the index is held to 3.
    cell->addChildAt(shown, std::min(index, cell->numChildren()));
    shown->showLib(picture.model, picture.dir);
    return shown;
}

int indexAbove(const Ref<ZClip>& cell, std::string_view name) {
    const auto child = findChild(cell, name);
    return child ? cell->getChildIndex(child) + 1 : cell->numChildren();
}

// Also drops the cell's `obj`, so that an emptied cell no longer carries the entry of its last
// fill.
void clear(const Ref<ZClip>& cell) {
    cell->obj = nullptr;
    showQuality(cell, 0);
    showJob(cell, {});
    if (const auto mark = findChild(cell, kSoulMark)) mark->setVisible(false);
    if (findChild(cell, kCount)) setChildText(cell, kCount, "");
    if (const auto old = findChild(cell, kPicture)) cell->removeChild(old, /*dispose=*/true);
}

}  // namespace quorin::kit
