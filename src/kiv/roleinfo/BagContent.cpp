/*
 * Draws a fixed grid of bag cells and refills the same cells for every list. BagContent lays its
 * cells out once, when both sizes are known; showContent() then empties them all and hands the
 * first entries to setCotnent(). A cell tells equipment from stacked items by the missing num and
 * takes its row, frame, label and mark accordingly. Taps arrive from the surrounding scroll panel,
 * are tested against the filled cells and open the popup for the one that was hit.
 */
#include "kiv/roleinfo/BagContent.h"

#include <cmath>
#include <ranges>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "hitcheck/ZHitCheck.h"
#include "kiv/UITips.h"
#include "kiv/kit/ItemCell.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "tooles/util/Display.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

constexpr std::string_view kLabel = "lv_txt";
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// Only named children are hidden, as those are the marks picked by name later; unnamed artwork of
// the frame stays visible.
void hideNamedChildren(const Ref<Sprite>& frame) {
    if (!frame) return;
    for (const auto& child : frame->children()) {
        if (!child->name.empty()) child->setVisible(false);
    }
}

}  // namespace

// A cell.

void BagItem::construct(const Value& libObj, const Value&) {
    libObj_ = libObj;
    back_ = addNew<ZClip>(libObj, "BackItem", ClipOptions{.set_libScale = kNaN});
    setChildText(back_, kLabel, "");
    hideNamedChildren(findChild<Sprite>(back_, "品质"));
    hideNamedChildren(findChild<Sprite>(back_, "属性"));
    setTouchable(true);
}

void BagItem::dispose() {
    clear();
    Sprite::dispose();
}

// Cells are reused, so the old picture, label and marks are cleared before anything new is shown.
void BagItem::setCotnent(const Value& entry) {
    clear();
    co = entry;
    srcObj = entry;
    const auto role = RoleInfo::getInstance();
    // A stacked item brings num, its own model and its row in data; an equipment record has no
    // num, and its model is looked up through equipId.
    const bool isEquipment = entry.opt("num").isAbsent();
    Value model = entry.opt("model");
    if (isEquipment) model = role->wuqi().opt(entry.opt("equipId").toKey()).opt("model");
    // Equipment carries no row of its own: it is drawn from the row of its level and quality.
    const Value row = isEquipment ? role->getEquipData(entry) : entry.opt("data");
    // co is set by now, so a cell without a model stays blank but still answers a tap.
    if (model.isAbsent()) return;

    const int quality = isEquipment ? role->getEquipQuality(entry) : row.opt("quality").toInt();
    // The mark is found by its number: quality 3 shows q_3. A number without a matching child
    // leaves the frame unmarked.
    if (const auto frame = findChild(back_, "品质/q_" + std::to_string(quality))) frame->setVisible(true);
    const Value damType = entry.opt("info").opt("dam_type");
    if (damType.isPresent()) {
        if (const auto mark = findChild(back_, "属性/b_" + damType.str())) mark->setVisible(true);
    }
    showIcon(model.str(), row);
    showLabel(entry, row, isEquipment);
    // For a stack the flag sits on the owned record inside obj; for equipment the entry is that
    // record, so the flag is read from it directly.
    if (entry.opt("obj").opt("isNew").truthy() || (isEquipment && entry.opt("isNew").truthy())) {
        newMark_ = make<ZClip>(libObj_, "New", ClipOptions{.set_libScale = kNaN});
        // Aligned to the right edge: a background 80 wide and a mark 20 wide give x = 60.
        newMark_->setX(back_->width() - newMark_->width());
        addChild(newMark_);
    }
}

void BagItem::showIcon(const std::string& model, const Value& row) {
    ico = kit::placePicture(back_, "ico", {model, "res/prop", row.opt("color")},
                            kit::indexAbove(back_, "属性"));
}

void BagItem::showLabel(const Value& entry, const Value& row, bool isEquipment) {
    const auto label = findChild<ZTextField>(back_, kLabel);
    if (!label) return;
    label->setVisible(true);
    // A level takes precedence over the count. It turns red only above the player's own level: for
    // a player at level 10, LV.12 is red and LV.10 is white.
    const Value level = row.opt("level");
    if (level.isPresent()) {
        label->setText("LV." + level.toText());
        label->setColor(level.toNumber() > RoleInfo::getInstance()->level() ? kRed : kWhite);
        return;
    }
    label->setText(isEquipment ? Value("") : entry.opt("num"));
    label->setColor(kWhite);
}

void BagItem::clear() {
    // A null co marks the cell as empty, and scrollPanelClickHandle() passes over such cells.
    co = nullptr;
    if (const auto old = std::exchange(ico, nullptr)) {
        old->removeFromParent();
        old->dispose();
    }
    if (const auto label = findChild<ZTextField>(back_, kLabel)) {
        label->setText("");
        label->setVisible(false);
    }
    if (const auto mark = std::exchange(newMark_, nullptr)) Util::disposeDisplay(mark);
    hideNamedChildren(findChild<Sprite>(back_, "品质"));
    hideNamedChildren(findChild<Sprite>(back_, "属性"));
}

void BagItem::click() {
    UITips::getInstance()->show(co);
}

// The grid.

void BagContent::construct(const Value& libObj, int colNum, int allNum) {
    libObj_ = libObj;
    this->colNum = colNum;
    this->allNum = allNum;
}

void BagContent::setWidth(double width) {
    boxW_ = width;
    hasWidth_ = true;
    buildCells();
}

void BagContent::setHeight(double height) {
    boxH_ = height;
    hasHeight_ = true;
    buildCells();
}

// Once cells exist, this reports the height of all rows instead of the height that was set, so the
// content can be taller than the panel's viewport.
double BagContent::height() const {
    return items.empty() ? boxH_ : rowsH_;
}

void BagContent::buildCells() {
    // Both setters call this, and only the second one gets past the size test. Later size changes
    // do not move the cells, and a column count of 0 stops here before it can be divided by.
    if (!hasWidth_ || !hasHeight_ || !items.empty() || colNum <= 0) return;
    const auto first = make<BagItem>(libObj_);
    const double cellW = first->width();
    const double cellH = first->height();
    // Spreads the spare width between the columns and reuses it between the rows. A width of 320
    // with three cells of 100 leaves (320 - 300) / 2 = 10; cell 4 then lands in column 1, row 1,
    // at x = 110.
    const double gap = colNum > 1 ? (boxW_ - cellW * colNum) / (colNum - 1) : 0;
    for (int i = 0; i < allNum; ++i) {
        const auto cell = i == 0 ? first : make<BagItem>(libObj_);
        cell->setPosition((i % colNum) * (cellW + gap), (i / colNum) * (cellH + gap));
        addChild(cell);
        items.push_back(cell);
    }
    // Rounds up, so a part-filled row counts: 81 cells in 3 columns give 27 rows, 82 give 28. The
    // gap below the last row is taken off again.
    const int rows = (allNum + colNum - 1) / colNum;
    rowsH_ = rows > 0 ? rows * (cellH + gap) - gap : 0;
}

void BagContent::showContent(const Value& list) {
    clear();
    // Entries beyond the number of cells are not shown: of 90 entries, a grid of 81 cells shows
    // the first 81.
    const int shown = std::min(list.size(), static_cast<int>(items.size()));
    for (int i = 0; i < shown; ++i) items[i]->setCotnent(list[i]);
}

void BagContent::clear() {
    for (const auto& cell : items) cell->clear();
}

void BagContent::scrollPanelClickHandle(const Event& event) {
    const auto touch = event.data.as<Touch>();
    if (!touch) return;
    // Goes from the last cell to the first, since later children are drawn on top, and stops at
    // the first hit so that one tap opens one popup.
    for (const auto& cell : items | std::views::reverse) {
        if (cell->co.isAbsent() || !ZHitCheck::checkHitDisplay(cell, touch->global)) continue;
        cell->click();
        return;
    }
}

}  // namespace quorin
