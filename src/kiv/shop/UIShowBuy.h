#pragma once

#include <string>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class BuyItem;
class Event;
class Quad;
class ZClip;

/// The older shop screen: a fixed grid of cells that draw their own goods, tabs made from the pages of the
/// shop's table, a refresh paid in diamonds from a daily allowance shared by every shop, and the stock kept
/// in the same stored record as the shop content service.
class UIShowBuy : public kit::Screen {
public:
    static Ref<UIShowBuy> instance;
    static Ref<UIShowBuy> getInstance();
    /// The daily allowance of refreshes, one for all shops.
    static constexpr Key kAllowanceKey = "buyItemFlush";

    void construct();
    /// Opens the screen once; a second opening of the same screen does nothing.
    void show(const Value& buyName, const Value& libName = nullptr, const Value& job = nullptr);
    void close() override;
    void dispose() override;

    /// The boxes of the tab shown, or the whole table.
    Value getCurrJobj() const;
    /// Puts a cell record (reduced) into the record, or into the tab shown, or removes it; then saves.
    void modifySaveObj(const std::string& key, const Value& val);
    /// Adds to a cell's `buyNum`; then saves.
    void modifySaveNum(const std::string& key, int val);
    /// Draws the shop anew.
    void flush();
    /// Selects a tab: its clip stands out, and its cells are drawn.
    void selectLabelByString(const std::string& str, bool isSetContent = true);
    /// Shows a tab's cells, and leaves the tab clips as they are.
    void selectLabelLogic(const std::string& name, bool isSetContent = true);
    void save(const Function& saveRet = nullptr);

    std::string buyName;
    Value job;
    Value saveObj;
    Value jobj;
    /// "1" for an equipment shop.
    Value type;
    std::string currSelectLabel;
    const std::vector<Ref<BuyItem>>& cells() const { return itemList_; }
    const std::vector<Ref<Sprite>>& tabs() const { return labelV_; }

protected:
    void build() override;
    void forget() override;

private:
    void setupAllowance();
    void makeGrid();
    /// `isStored`: the record was read, not just drawn, and is drawn anew when it is no longer valid.
    void takeRecord(bool isOk, const Value& record, bool isStored);
    /// The number of the grid cell that a box of the table fills, or 0 when it names none.
    int cellOf(Key box) const;
    double refreshCost() const;
    void showCells(const Value& holder);
    void clearCells();
    void makeTabs(const std::vector<std::string>& names);
    void removeTabs();
    void tabTouch(const Event& event);
    void refreshClick();
    void refreshRet(int type);
    void tick();
    void setStatus(const std::string& text);
    Value schedule() const;
    std::string recordKey() const { return buyName + "_prop"; }

    std::string libName_;
    double flushNum_ = kNaN;
    bool flushBtnV_ = true;
    Value allowance_;
    std::vector<Ref<BuyItem>> itemList_;
    std::vector<Ref<Sprite>> labelV_;
    Ref<Quad> labelMask_;
    /// Keeps touches from the scene under the screen.
    Ref<Quad> cover_;
    int flushI_ = 0;
    bool hasOpened_ = false;
};

}  // namespace quorin
