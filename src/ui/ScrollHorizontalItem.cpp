/*
 * Shows a fixed row of item cells that is filled from the first cell on and can be reused after
 * init empties it. add finds an entry's table row and quality, stores the entry in the next cell's
 * obj and dresses the cell. checkClick later finds the touched cell, and tap reads that obj back
 * to choose between a plugin hook, the item's script and a popup. currI, the index of the next
 * free cell, is what add advances and init resets.
 */
#include "ui/ScrollHorizontalItem.h"

#include <ranges>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kCell = "道具框";
constexpr std::string_view kIcon = "lico";
/// Rows stand this far apart.
constexpr double kRowGap = 30;
/// The item-table type of items that a script uses on a tap.
constexpr int kScriptedType = 2;
/// The information popup's modes of the sell screen and of the handbook's item use.
constexpr int kSellMode = 2;
constexpr int kUseMode = 5;

/// Shows only the picture of that quality among the named children of both quality frames.
void showQuality(const Ref<ZClip>& cell, int quality) {
    const std::string shown = "q_" + std::to_string(quality);
    for (const std::string_view frame : {"品质", "品质背景"}) {
        const auto pictures = findChild<Sprite>(cell, frame);
        if (!pictures) continue;
        for (int i = 0; i < pictures->numChildren(); ++i) {
            const auto each = pictures->getChildAt(i);
            // Unnamed children keep the visibility they have. Quality 3 shows "q_3" and hides the
            // other named ones; a quality without a picture hides them all.
            if (!each->name.empty()) each->setVisible(each->name == shown);
        }
    }
}

/// The entry's table row and quality.
std::pair<Value, int> rowOf(const Value& entry) {
    const auto role = RoleInfo::getInstance();
    if (entry.opt("itemId").isPresent()) {
        const Value row = role->prop.opt(entry["itemId"].toKey());
        // An item missing from the table stands in as its own row, so quality and id are then read
        // from the entry.
        const Value shown = row.isPresent() ? row : entry;
        return {shown, shown.opt("quality").toInt()};
    }
    if (entry.opt("data").isPresent()) return {entry["data"], entry["data"].opt("quality").toInt()};
    if (entry.opt("equipId").isPresent()) return {role->getEquipData(entry), role->getEquipQuality(entry)};
    return {entry, 0};
}

}  // namespace

void ScrollHorizontalItem::construct(const Value& libObj, int count, double itemScale) {
    num = count;
    for (int i = 0; i < num; ++i) {
        const auto cell = addNew<ZClip>(libObj, kCell);
        cell->setScale(itemScale);
        cells_.push_back(cell);
    }
    init();
}

void ScrollHorizontalItem::init() {
    currI = 0;
    who = nullptr;
    for (const auto& cell : cells_) {
        cell->obj = nullptr;
        cell->name = "";
        showQuality(cell, 0);
        if (const auto soul = cell->getChildByName("魂石")) soul->setVisible(false);
        if (const auto count = cell->getChildByName("num_txt").as<ZTextField>()) {
            count->isAnimationNum = false;
            count->setText("");
        }
        // add gives the icon this name, which is how it is found here; left in place, it would
        // share the cell with the next item's icon.
        if (const auto icon = cell->getChildByName(kIcon)) icon->removeFromParent(true);
    }
}

void ScrollHorizontalItem::add(const Value& entry, const Value& character) {
    if (currI >= num) return;
    if (entry.opt("pid").isPresent()) {
        // {pid: 7, type: 2} becomes {equipId: 7}, and another type gives {itemId: 7}. With pid
        // gone, adding the same record again skips this step.
        entry.set(entry.opt("type").toInt() == 2 ? "equipId" : "itemId", entry["pid"]);
        entry.remove("pid");
        entry.remove("type");
    }
    // One character serves the whole row, so the latest add decides whom the popup gets.
    who = character;
    const auto cell = cells_[currI++];
    cell->obj = entry;
    const auto [row, quality] = rowOf(entry);
    cell->name = row.opt("id").str();
    showQuality(cell, quality);

    // The same precedence as in rowOf: itemId, then data, then equipId. Only an entry that rowOf
    // took as equipment shows a level in place of a count.
    const bool isEquipment =
        entry.opt("itemId").isAbsent() && entry.opt("data").isAbsent() && entry.opt("equipId").isPresent();
    const Value count = isEquipment
                            ? Value(std::to_string(RoleInfo::getInstance()->getEquipLevel(entry)) + "级")
                            : entry.opt("num");
    setChildText(cell, "num_txt", count.isAbsent() ? Value("") : count);

    const Value area = cell->getCurrAreaById("ico");
    if (area.isPresent() && row.opt("model").isPresent()) {
        const auto icon = make<DisplayLoading>();
        icon->name = kIcon;
        const Rect box = areaRect(area);
        icon->setPosition(box.x, box.y);
        icon->setSize(box.width, box.height);
        icon->autoScaleType = DisplayLoading::kFitShorterSide;
        if (row.opt("color").isPresent()) icon->setColor(Util::toColor(row["color"]));
        // Index 1 puts the icon right above the cell's lowest child; a cell without children takes
        // it at 0.
        cell->addChildAt(icon, std::min(1, cell->numChildren()));
        icon->showLib(row["model"].str(), "res/prop");
    }
    if (const Function hook = Util::plugin("initPropDisplay")) guardQuietly([&] { hook(cell); });
}

bool ScrollHorizontalItem::checkClick(const Ref<Touch>& touch) {
    // Later cells are tested first, so where two overlap the later one takes the touch.
    for (const auto& cell : cells_ | std::views::reverse) {
        if (!ZHitCheck::checkHitDisplay(cell, touch->global)) continue;
        tap(cell);
        return true;
    }
    return false;
}

void ScrollHorizontalItem::tap(const Ref<ZClip>& cell) {
    if (const Function hook = Util::plugin("bagClickItem")) {
        bool isHandled = false;
        guardQuietly([&] { isHandled = hook(cell).truthy(); });
        if (isHandled) return;
    }
    // init leaves obj null, so a tap on an empty cell ends here, after the hook has seen it.
    if (!Util::plugin("uiTips") || cell->obj.isAbsent()) return;

    const Value entry = cell->obj;
    const Value row = entry.opt("itemId").isPresent()
                          ? RoleInfo::getInstance()->prop.opt(entry["itemId"].toKey())
                          : Value();
    if (row.opt("script").isPresent() && row.opt("type").toInt() == kScriptedType) {
        // A script that fails falls through to a popup.
        const bool isRun = guardQuietly([&] { Util::pluginObj[row["script"].toKey()](); });
        if (isRun) return;
    }
    // The detail popup neither sells nor uses: the screens that sell or use through the information
    // popup get that one.
    if (GameUtil::tipsType == kSellMode || GameUtil::tipsType == kUseMode) {
        Util::callPlugin("uiTips", entry);
        return;
    }
    Util::callPlugin("showPropTip", entry, who);
}

void ScrollHorizontalItem::setWidth(double width) {
    // w_ starts as NaN, which equals nothing, so the first real width is laid out. The cells are
    // spread, not resized: a width of 600 with 5 cells gives x of 0, 120, 240, 360 and 480.
    if (std::isnan(width) || width == w_) return;
    w_ = width;
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i]->setX(static_cast<double>(i) * width / num);
}

double ScrollHorizontalItem::height() const {
    return Sprite::height() + kRowGap;
}

void ScrollHorizontalItem::dispose() {
    for (const auto& cell : cells_) cell->dispose();
    cells_.clear();
    Sprite::dispose();
}

}  // namespace quorin
