/*
 * Sorts the player's equipment and item stacks into tabs and shows the chosen one in a scrolling
 * grid. show() builds the panel and grid for a new page, then selects a tab; the selection event
 * passes through tabHandle() to refill(), which restores the tab's scroll offset and draws a list
 * read anew from RoleInfo. currType names the tab that is wanted, currFlushType the one last
 * drawn.
 */
#include "kiv/roleinfo/BeibaoLogic.h"

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "kiv/roleinfo/BagContent.h"
#include "movie/clip/ZClip.h"
#include "ui/ButtonLogic.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kTabs = "right_btnGroup";
constexpr double kConsumableType = 4;

Value equipmentList(bool isWeapon) {
    const auto role = RoleInfo::getInstance();
    const Value list = Value::list();
    const Value owned = role->equip();
    for (int i = owned.size() - 1; i >= 0; --i) {
        const Value record = owned[i];
        // Two different positions are in play: a record whose own position is above 0 is left out,
        // while the position in its table row decides between weapon and other equipment.
        if (record.opt("position").toNumber() > 0) continue;
        const Value row = role->wuqi().opt(record.opt("equipId").toKey());
        if (row.isAbsent()) continue;
        if ((row.opt("position").toNumber() == RoleInfo::kWeaponPosition) == isWeapon) list.push(record);
    }
    return list;
}

Value itemList(bool isConsumable) {
    const auto role = RoleInfo::getInstance();
    const Value list = Value::list();
    const Value bag = role->item();
    for (int i = bag.size() - 1; i >= 0; --i) {
        const Value stack = bag[i];
        const Value row = role->prop.opt(stack.opt("itemId").toKey());
        if (row.isAbsent()) continue;
        // Type 4 belongs to the consumables tab; any other type, or none at all, fails the
        // comparison and falls to the remaining tab.
        if (row.opt("type").equals(Value(kConsumableType)) != isConsumable) continue;
        // The entry carries num, by which BagItem tells a stack from equipment.
        list.push(Value::record({{"id", stack["itemId"]},
                                 {"model", row.opt("model")},
                                 {"num", stack.opt("num")},
                                 {"obj", stack},
                                 {"data", row}}));
    }
    return list;
}

}  // namespace

Value BeibaoLogic::listFor(std::string_view tab) {
    if (tab == "武器") return equipmentList(true);
    if (tab == "装备") return equipmentList(false);
    if (tab == "消耗品") return itemList(true);
    return itemList(false);
}

void BeibaoLogic::show(const Ref<ZClip>& page, const MaybeText& type) {
    if (type) currType = *type;
    if (page != page_) bind(page);
    for (const auto& child : page_->children()) {
        if (child->name.starts_with("new_")) child->setVisible(false);
    }
    const auto tabs = findChild<Sprite>(page_, kTabs);
    // A selection that succeeds is meant to reach refill() through the tab event; the direct call
    // covers a page without tabs or a name that cannot be selected.
    if (!tabs || !ButtonLogic::radioButtonSelectByName(tabs, currType)) refill();
}

void BeibaoLogic::bind(const Ref<ZClip>& page) {
    page_ = page;
    const Rect box = areaRect(page->getCurrAreaById(Value("内容")));
    panel_ = make<ZScrollPanel>();
    panel_->name = "content";
    panel_->setViewport(box);
    grid_ = make<BagContent>(page->libObj(), kColumns, kCells);
    // The grid builds its cells once both sizes are set, so this has to come before
    // flushContentNum() for the panel to find them.
    grid_->setWidth(box.width);
    grid_->setHeight(box.height);
    panel_->addChild(grid_);
    panel_->flushContentNum();
    page->addChild(panel_);
    panel_->addEventListener(
        ZScrollPanel::EVENT_SCROLL_PANEL_CLICK,
        Function([grid = grid_](const Event& event) { grid->scrollPanelClickHandle(event); }));
    if (const auto tabs = findChild(page, kTabs)) {
        tabs->addEventListener(
            ButtonLogic::EVENT_RADIO_BUTTON_SELECT,
            Function([this](const Event& event, const Value& option) { tabHandle(event, option); }));
    }
}

void BeibaoLogic::tabHandle(const Event&, const Value& option) {
    const auto tab = option.as<DisplayObject>();
    if (!tab) return;
    currType = tab->name;
    refill();
}

void BeibaoLogic::refill() {
    if (!grid_) return;
    // Offsets are swapped only on a change of tab: leave one at 120 and it returns at 120, while a
    // tab not opened before starts at 0. Refilling the same tab leaves the scroll where it is.
    if (currType != currFlushType) {
        if (!currFlushType.empty()) rollPosition[currFlushType] = panel_->scrollY();
        const auto saved = rollPosition.find(currType);
        panel_->setScrollY(saved == rollPosition.end() ? 0 : saved->second);
        currFlushType = currType;
    }
    grid_->showContent(listFor(currType));
}

// The references are dropped without disposing the objects here; refill() returns early once grid_
// is empty.
void BeibaoLogic::dispose() {
    page_ = nullptr;
    panel_ = nullptr;
    grid_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
