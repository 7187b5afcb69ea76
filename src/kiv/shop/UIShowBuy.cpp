/*
 * Runs a shop whose goods are drawn at random from a table, kept in a saved record and replaced
 * when the record expires or the player pays. build() prepares the allowance, the table and the
 * cells, then loads a record and hands it to takeRecord(), which either shows it or calls flush()
 * to draw a new one. flush() saves its draw and comes back to takeRecord(). A table can be split
 * into tabs, and a tab's goods are drawn when it is first selected. `saveObj` is the state that
 * they share, and `currSelectLabel` tells which part of it the cells show.
 */
#include "kiv/shop/UIShowBuy.h"

#include <algorithm>
#include <cmath>

#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "game/world/ZHouse.h"
#include "game/world/ZWorld.h"
#include "kiv/shop/BuyItem.h"
#include "kiv/shop/UIShowBuyLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr std::string_view kDefaultLayout = "UIShopBuy";
constexpr std::string_view kTab = "分页标签";
constexpr int kFreshAllowance = 3;
constexpr double kDayHours = 24;
constexpr std::string_view kDayStart = "4";
constexpr double kTabGap = 30;
constexpr double kTabSeconds = 0.3;
constexpr double kUnselectedScale = 0.9;
constexpr double kCountdownMs = 1000;
/// The screen comes from, and goes to, half its height above its place.
constexpr double kSlideShare = 0.5;

/// The parent of the quad that keeps touches from the scene, and the index above the scene in it.
std::pair<Ref<Sprite>, int> sceneCover() {
    // The world is used if it is on the stage, otherwise the house. With neither there, the cover
    // goes on top of the root.
    Ref<DisplayObject> scene = ZWorld::instance;
    if (!scene || !scene->parent()) scene = ZHouse::instance;
    if (scene && scene->parent()) {
        Ref<Sprite> parent = scene->parent();
        return {parent, parent->getChildIndex(scene) + 1};
    }
    return {Util::root(), Util::root()->numChildren()};
}

}  // namespace

Ref<UIShowBuy> UIShowBuy::instance;

Ref<UIShowBuy> UIShowBuy::getInstance() {
    return Util::managedInstance(instance);
}

void UIShowBuy::construct() {
    // The command looks up the instance when it runs and captures no screen, so it does nothing
    // once the shop has gone.
    DebugUDP::addCommend("flushbuy", Function([] {
                             if (instance && !instance->isDispose()) instance->flush();
                         }),
                         "刷新当前购买菜单");
}

void UIShowBuy::show(const Value& name, const Value& libName, const Value& jobName) {
    // A screen opens once in its life. Later calls are ignored, even with another shop name.
    if (hasOpened_) return;
    hasOpened_ = true;
    buyName = name.str();
    job = jobName;
    libName_ = libName.textOr(kDefaultLayout);
    // The scene takes no touch while the shop is open, but the HUD above it still does.
    const auto [parent, index] = sceneCover();
    // The quad is invisible but touchable, which is what stops touches. close() or dispose()
    // removes it.
    cover_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    cover_->setAlpha(0);
    cover_->setTouchable(true);
    parent->addChildAt(cover_, index);
    open({.layout = libName_, .entry = kit::Entry::slide, .slideShare = kSlideShare});
}

// The order matters. makeGrid() reads `type` after findTable() has been handed it, and
// takeRecord() needs flushBtnV_ and may go on to flush(), which needs the table and the cells.
void UIShowBuy::build() {
    ui()->onClick("close_btn_弹动", bind(&UIShowBuy::close));
    ui()->onClick("刷新_btn_弹动", bind(&UIShowBuy::refreshClick));
    // The status text lies over the grid, which it must not keep from a touch.
    if (const auto status = ui()->optionalChild("load_txt")) status->setTouchable(false);
    setupAllowance();
    jobj = UIShowBuyLogic::findTable(Value(buyName), job, type);
    makeGrid();
    Util::callPlugin("uiShowTop", true, Value(this));

    ui()->setChildText("刷新时间_txt", "0");
    const auto store = SaveLogic::getInstance();
    const Value local = store->getObject(Key(recordKey()));
    // A record found by the plain lookup is used at once; the lookup with a callback is made only
    // without one.
    if (local.isPresent()) return takeRecord(true, local, true);
    setStatus("正在获取商品，请稍后...");
    const Ref<UIShowBuy> self = this;
    // A callback of two parameters would hear the value and the context.
    store->getObject(Key(recordKey()), true,
                     Function([self](const Value& status, const Value& data, const Value&) {
                         if (!self->isDispose()) self->takeRecord(status.truthy(), data, true);
                     }));
}

void UIShowBuy::setupAllowance() {
    const auto store = SaveLogic::getInstance();
    allowance_ = store->getObject(kAllowanceKey);
    // An expired allowance is renewed only while the server connection is up. Without it the old
    // count stays in force.
    if (allowance_.isRecord() && Util::timestamp() >= allowance_.opt("timeout").toNumber() &&
        Util::isConnServerSuccess)
        allowance_ = Value();
    if (!allowance_.isRecord()) {
        allowance_ = Value::record({{"num", kFreshAllowance},
                                    {"timeout", Util::getTimeout(kDayStart, kDayHours)},
                                    {"cycle", kDayHours},
                                    {"time", kDayStart},
                                    {"timestamp", Util::timestamp()}});
        store->saveObject(kAllowanceKey, allowance_);
    }
    // The button goes only below 0, so a fresh allowance of 3 permits four refreshes.
    flushBtnV_ = allowance_.opt("num").toInt() >= 0;
}

void UIShowBuy::makeGrid() {
    // One picture is shown: the equipment one for type 1, otherwise the one named after the shop.
    if (const auto icons = ui()->optionalChild<Sprite>("ico")) {
        const bool isEquipment = type.equalsText("1");
        for (const auto& child : icons->children())
            child->setVisible(child->name == (isEquipment ? std::string("装备商店") : buyName));
    }
    const bool isEquipment = type.equalsText("1");
    ui()->setChildVisible("购买装备", isEquipment);
    if (const auto items = ui()->optionalChild("购买道具")) items->setVisible(!isEquipment);
    ui()->setChildVisible(kTab, false);

    const Rect area = areaRect(ui()->getCurrAreaById(Value("内容")));
    // This cell is made only to be measured, before the number of cells is known.
    const auto sample = make<BuyItem>(Value(libName_), this);
    const double w = sample->width();
    const double h = sample->height();
    sample->dispose();
    const int columns = std::max(1, toInt(std::floor(area.width / w)));
    const int lines = std::max(1, toInt(std::floor(area.height / h)));
    // The outer cells touch the edges of the area and the gaps share the rest: a width of 700 with
    // cells of 200 gives 3 columns and gaps of 50. A single column has no gap, which avoids
    // dividing by zero.
    const double gapX = columns > 1 ? (area.width - columns * w) / (columns - 1) : 0;
    const double gapY = lines > 1 ? (area.height - lines * h) / (lines - 1) : 0;
    for (int line = 0; line < lines; ++line) {
        for (int column = 0; column < columns; ++column) {
            const auto cell = make<BuyItem>(Value(libName_), this);
            // Cells count from 1, line by line. The name, such as "b_1", is also the key of the
            // cell's goods in the saved record, so changing it would orphan records already
            // stored.
            cell->boxID = static_cast<int>(itemList_.size()) + 1;
            cell->name = "b_" + std::to_string(cell->boxID);
            cell->setX(area.x + column * (w + gapX));
            cell->setY(area.y + line * (h + gapY));
            ui()->addChild(cell);
            itemList_.push_back(cell);
        }
    }
}

// Turns a table key into a cell number, or 0 if no cell fits. With six cells "6" gives 6 and "7"
// gives 0. The last comparison refuses a key that merely converts to the number without being
// equal to it.
int UIShowBuy::cellOf(Key box) const {
    const Value id(box.str());
    const int k = id.toInt();
    const bool isCell = k >= 1 && k <= static_cast<int>(itemList_.size()) && id.equals(Value(k));
    return isCell ? k : 0;
}

Value UIShowBuy::schedule() const {
    return UIShowBuyLogic::scheduleRow(Value(buyName));
}

void UIShowBuy::setStatus(const std::string& text) {
    if (const auto status = ui()->optionalChild("load_txt")) {
        ui()->setChildText("load_txt", Value(text));
        // Cells and tabs may have been added after the text, so it is raised above its siblings
        // whenever it has something to say.
        if (!text.empty() && status->parent())
            status->parent()->setChildIndex(status, status->parent()->numChildren() - 1);
    }
}

// `isStored` tells a loaded record, which may be stale, from one that flush() has just drawn. Only
// the loaded one is checked for expiry and can lead to a new draw.
void UIShowBuy::takeRecord(bool isOk, const Value& record, bool isStored) {
    if (!isOk) return setStatus("获取货品数据失败，稍后再试试吧~");
    const Value row = schedule();
    // NaN stands for a schedule without a `flush` price. As NaN <= 0 is false, the button below
    // then stays, while a price of 0 or less hides it.
    flushNum_ = row.opt("flush").isPresent() ? row.opt("flush").toNumber() : kNaN;
    const bool isExpired = isStored && UIShowBuyLogic::checkExpiry(record, row);
    if (const auto button = ui()->optionalChild("刷新_btn_弹动"))
        button->setVisible(!(flushNum_ <= 0) && flushBtnV_);
    // A record just drawn is shown as it is: one without a schedule has no `timeout`, and would be drawn
    // again and again.
    if (isStored && (!record.isRecord() || isExpired || record.opt("timeout").isAbsent())) return flush();

    saveObj = record;
    setStatus("");
    if (const Value labels = saveObj.opt("labelObj"); labels.isRecord()) {
        std::vector<std::string> names;
        for (const auto& [name, tab] : labels.entries()) names.push_back(name.str());
        // The names are sorted so that the tabs keep one order, the same as in flush(), and the
        // first is opened.
        std::ranges::sort(names);
        makeTabs(names);
        if (!names.empty()) selectLabelByString(names.front());
    } else {
        showCells(saveObj);
    }
    // The first call fills in the time at once instead of a second later. The old timer is cleared
    // because this method runs again after each refresh.
    tick();
    Timer::clear(flushI_);
    flushI_ = Timer::setInterval(bind(&UIShowBuy::tick), kCountdownMs);
}

// It only writes the remaining time. Whether a record has expired is judged when takeRecord()
// loads one.
void UIShowBuy::tick() {
    if (isDispose() || saveObj.opt("timeout").isAbsent()) return;
    ui()->setChildText("刷新时间_txt",
                       Value(Util::getTimeToString(saveObj.opt("timeout").toNumber() - Util::timestamp())));
}

// The holder is the whole record or the part of one tab. A cell without an entry there stays
// empty.
void UIShowBuy::showCells(const Value& holder) {
    clearCells();
    for (const auto& cell : itemList_) {
        const Value saved = holder.opt(Key(cell->name));
        if (saved.isRecord()) cell->setContentObj(saved);
    }
}

void UIShowBuy::clearCells() {
    for (const auto& cell : itemList_) cell->init();
}

void UIShowBuy::flush() {
    setStatus("正在刷新商品，请稍后...");
    clearCells();
    removeTabs();
    saveObj = Value::record();
    if (!jobj.isRecord()) return;

    currSelectLabel.clear();
    std::vector<std::string> tabNames;
    // In the table a list holds the candidate rows of one box, and its key is the box number. Any
    // other entry is a tab, named by its key.
    for (const auto& [key, entry] : jobj.entries()) {
        if (!entry.isList()) {
            tabNames.push_back(key.str());
            continue;
        }
        const int box = cellOf(key);
        if (box == 0) continue;
        // The cell draws from the candidates, and the record keeps the reduced form of what it
        // drew.
        const Value drawn = itemList_[box - 1]->setContentArr(entry, false);
        if (drawn.isPresent()) saveObj.set(Key(itemList_[box - 1]->name), BuyItem::reduced(drawn));
    }
    const Value row = schedule();
    // A shop without a scheduled time gets no `timeout`, and save() then stores nothing for it.
    if (row.isPresent() && row.opt("time").isPresent()) {
        saveObj.set("timeout", Util::getTimeout(row.opt("time").str(), row.opt("cycle").numberOr(kNaN)));
        if (row.has("cycle")) saveObj.set("cycle", row.opt("cycle"));
        saveObj.set("time", row.opt("time"));
    }
    // This stamp identifies the draw. A tab whose own stamp differs still has to be drawn.
    saveObj.set("timestamp", Util::timestamp());
    if (!tabNames.empty()) {
        std::ranges::sort(tabNames);
        const Value labels = Value::record();
        // Tabs start as empty records. The first is drawn below, the others when they are
        // selected.
        for (const std::string& name : tabNames) labels.set(Key(name), Value::record());
        saveObj.set("labelObj", labels);
        makeTabs(tabNames);
        // With false the tab's goods go into the record without a save of their own, since the one
        // below covers them.
        selectLabelLogic(tabNames.front(), false);
    }
    const Ref<UIShowBuy> self = this;
    save(Function([self](const Value& status) {
        if (self->isDispose()) return;
        if (!status.truthy()) return self->setStatus("刷新商品失败，请稍后再试...");
        self->setStatus("");
        // The plain copy is written only after the save has succeeded, so a failed refresh does
        // not replace the stored goods.
        if (self->saveObj.opt("timeout").isPresent())
            SaveLogic::getInstance()->saveObject(Key(self->recordKey()), self->saveObj);
        // Passing false shows the new record without judging it again, which ends the round.
        self->takeRecord(true, self->saveObj, false);
    }));
}

// Without a `timeout` there is nothing to store, and the callback hears success at once, before
// save() returns. A caller with a callback writes the plain copy itself after success; without one
// both copies are written here.
void UIShowBuy::save(const Function& saveRet) {
    if (saveObj.opt("timeout").isAbsent()) {
        if (saveRet) saveRet(1);
        return;
    }
    const auto store = SaveLogic::getInstance();
    store->saveObject(Key(recordKey()), saveObj, true, saveRet);
    if (!saveRet) store->saveObject(Key(recordKey()), saveObj);
}

Value UIShowBuy::getCurrJobj() const {
    if (!currSelectLabel.empty()) return jobj.opt(Key(currSelectLabel));
    return jobj;
}

void UIShowBuy::modifySaveObj(const std::string& key, const Value& val) {
    // The holder is a part of saveObj, so a change made through it is what save() stores. With
    // tabs, it belongs to the selected one.
    const Value holder =
        currSelectLabel.empty() ? saveObj : saveObj.opt("labelObj").opt(Key(currSelectLabel));
    if (!holder.isRecord()) return;
    // An absent value removes the entry, so the cell is empty the next time the record is shown.
    if (val.isPresent())
        holder.set(Key(key), val);
    else
        holder.remove(Key(key));
    save();
}

void UIShowBuy::modifySaveNum(const std::string& key, int val) {
    const Value holder =
        currSelectLabel.empty() ? saveObj : saveObj.opt("labelObj").opt(Key(currSelectLabel));
    const Value cell = holder.opt(Key(key));
    // A cell without a saved entry has no count to change, and nothing is saved. Otherwise a
    // `buyNum` of 2 and a `val` of 1 store 3.
    if (!cell.isRecord()) return;
    cell.set("buyNum", cell.opt("buyNum").toInt() + val);
    save();
}

// Tabs.

void UIShowBuy::makeTabs(const std::vector<std::string>& names) {
    // The first tab is the layout's own and is renamed when used. It is looked up by its original
    // name below, so removeTabs() has to restore that first.
    removeTabs();
    const auto first = ui()->optionalChild<Sprite>(kTab);
    if (!first) return;
    Ref<Sprite> previous;
    for (const std::string& name : names) {
        Ref<Sprite> tab = first;
        if (previous) {
            tab = make<ZClip>(libName_, std::string(kTab));
            tab->setPivotX(first->pivotX());
            tab->setPivotY(first->pivotY());
            tab->setX(previous->x());
            // Tabs run downwards: after one at 100 with a height of 80, the next lies at 210.
            tab->setY(previous->y() + previous->height() + kTabGap);
            first->parent()->addChild(tab);
        }
        tab->name = name;
        tab->setVisible(true);
        setChildText(tab, "label_txt", Value(name));
        tab->setTouchable(true);
        tab->addEventListener(TouchEvent::TOUCH, bind(&UIShowBuy::tabTouch));
        labelV_.push_back(tab);
        previous = tab;
    }
    // One mask is made and kept for later sets of tabs. Its sides are at least 1, even if the
    // layout's area is empty.
    if (!labelMask_) {
        const Rect area = areaRect(ui()->getCurrAreaById(Value("遮罩层")));
        labelMask_ = make<Quad>(std::max(1.0, area.width), std::max(1.0, area.height), 0x000000);
        labelMask_->setX(area.x);
        labelMask_->setY(area.y);
        labelMask_->setAlpha(0);
        // It only cuts the tabs that are not chosen, and takes no touch itself.
        labelMask_->setTouchable(false);
        ui()->addChild(labelMask_);
    }
}

void UIShowBuy::removeTabs() {
    for (size_t i = 0; i < labelV_.size(); ++i) {
        labelV_[i]->removeEventListener(TouchEvent::TOUCH, bind(&UIShowBuy::tabTouch));
        // The layout's own tab is kept, hidden and given its old name, while the copies are
        // disposed. Its listener has to go as well, because makeTabs() adds one again.
        if (i == 0) {
            labelV_[i]->name = std::string(kTab);
            labelV_[i]->setVisible(false);
        } else {
            labelV_[i]->dispose();
        }
    }
    labelV_.clear();
}

void UIShowBuy::tabTouch(const Event& event) {
    const auto& touchEvent = static_cast<const TouchEvent&>(event);
    // The current target is the tab that listens, even if the touch landed on something inside it.
    const auto tab = event.currentTarget.as<DisplayObject>();
    if (tab && touchEvent.getTouch(tab, TouchPhase::began)) selectLabelByString(tab->name);
}

void UIShowBuy::selectLabelByString(const std::string& str, bool isSetContent) {
    // The selected tab is not selected twice. flush() leaves the label empty, so the selection
    // that follows in takeRecord() passes this check even for the same tab.
    if (str == currSelectLabel) return;
    for (const auto& tab : labelV_) {
        const bool isChosen = tab->name == str;
        setChildVisible(tab, "选中", isChosen);
        setChildVisible(tab, "默认", !isChosen);
        tab->setMask(isChosen ? nullptr : Ref<DisplayObject>(labelMask_));
        if (!isChosen && tab->parent()) tab->parent()->setChildIndex(tab, tab->parent()->numChildren() - 1);
        const double scale = isChosen ? 1 : kUnselectedScale;
        Tween::to(Value(tab), kTabSeconds, {{"scaleX", scale}, {"scaleY", scale}});
    }
    selectLabelLogic(str, isSetContent);
}

// Shows a tab's goods, drawing them first if this refresh has not done so. After the draw it saves
// and calls itself; the stamps are then equal, so the second pass goes to showCells() and ends.
void UIShowBuy::selectLabelLogic(const std::string& name, bool isSetContent) {
    currSelectLabel = name;
    clearCells();
    const Value tab = saveObj.opt("labelObj").opt(Key(name));
    if (!tab.isRecord()) return;
    // Equal stamps mean that the tab was drawn for the present record, so its goods stay the same
    // however often the player changes tabs.
    if (tab.opt("timestamp").equals(saveObj.opt("timestamp"))) return showCells(tab);

    for (const auto& [box, rows] : jobj.opt(Key(name)).entries()) {
        const int k = cellOf(box);
        if (!rows.isList() || k == 0) continue;
        const Value drawn = itemList_[k - 1]->setContentArr(rows, false);
        if (drawn.isPresent()) tab.set(Key(itemList_[k - 1]->name), BuyItem::reduced(drawn));
    }
    tab.set("timestamp", saveObj.opt("timestamp"));
    // This is the call from flush(), which saves the record itself. The label is cleared so that
    // takeRecord() can select this tab properly afterwards.
    if (!isSetContent) {
        currSelectLabel.clear();
        return;
    }
    setStatus("正在刷新商品，请稍后...");
    const Ref<UIShowBuy> self = this;
    save(Function([self, name](const Value& status) {
        if (self->isDispose()) return;
        if (!status.truthy()) return self->setStatus("刷新商品失败，请稍后再试...");
        self->setStatus("");
        if (self->saveObj.opt("timeout").isPresent())
            SaveLogic::getInstance()->saveObject(Key(self->recordKey()), self->saveObj);
        self->selectLabelLogic(name, true);
    }));
}

// The refresh.

double UIShowBuy::refreshCost() const {
    // A schedule price above 0 is used as it is, so 20 costs 20 diamonds. A missing price, or one
    // of 0 or less, falls back to the general setting.
    return std::isnan(flushNum_) || flushNum_ <= 0 ? Util::staticObj.opt("购买刷新钻石").toNumber()
                                                   : flushNum_;
}

void UIShowBuy::refreshClick() {
    const double cost = refreshCost();
    ZAlert::show(Value("是否要缴纳" + Value(cost).toText() + "钻石刷新当前道具框？"),
                 ZAlert::OK | ZAlert::CANCEL, bind(&UIShowBuy::refreshRet), Value(cost));
}

void UIShowBuy::refreshRet(int type) {
    // The screen may have gone while the question was open, so the answer is dropped after
    // disposal.
    if (type != ZAlert::OK || isDispose()) return;
    // Payment comes first, and a refusal leaves both the allowance and the goods as they were.
    if (!RoleInfo::getInstance()->modifyDiamond(-toInt(refreshCost()), true, "钻石刷新商城")) {
        ZAlert::show(Value("金币不够，不能刷新:("));
        return;
    }
    // The allowance is lowered and stored before flush(), because takeRecord() at the end of the
    // refresh reads flushBtnV_ to show or hide the button.
    allowance_.set("num", allowance_.opt("num").toInt() - 1);
    SaveLogic::getInstance()->saveObject(kAllowanceKey, allowance_);
    flushBtnV_ = allowance_.opt("num").toInt() >= 0;
    if (!flushBtnV_) ui()->setChildVisible("刷新_btn_弹动", false);
    flush();
}

void UIShowBuy::close() {
    if (!ui() || isClosing()) return;
    // The cover goes as soon as the screen starts to leave, so the scene takes touches again
    // during the slide. The exchange empties the member, and dispose() then finds nothing left to
    // remove.
    Util::disposeDisplay(std::exchange(cover_, nullptr));
    kit::Screen::close();
    Util::callPlugin("uiShowTop", false, Value(this));
}

// Disposal can come without close(), so the cover and the plugin call are handled here too. The
// timer and the cells go before the base class takes down the layout.
void UIShowBuy::dispose() {
    if (isDispose()) return;
    Timer::clear(flushI_);
    flushI_ = 0;
    for (const auto& cell : itemList_) cell->dispose();
    itemList_.clear();
    Util::disposeDisplay(std::exchange(cover_, nullptr));
    Util::callPlugin("uiShowTop", false, Value(this));
    kit::Screen::dispose();
}

void UIShowBuy::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
