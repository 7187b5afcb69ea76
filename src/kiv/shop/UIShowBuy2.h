#pragma once

#include <string>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class BuyItem2;
class Event;
class ZClip;
class ZTextField;

/// The game's shop: one shop at a time as a grid of purchase rows, with tabs for other shops where the layout
/// has them. Each shop keeps, per player, a stock of one row drawn per box of its table until the shop's next
/// refresh moment; a scheduled shop counts down to it and offers a paid refresh.
class UIShowBuy2 : public kit::Screen {
public:
    static Ref<UIShowBuy2> instance;
    static Ref<UIShowBuy2> getInstance();

    /// Gives a soul-stone row its `sid`; unless `isCheck`, saves the open shop's record after.
    static void formatObject(const Value& obj, bool isCheck = false);

    void construct();
    Value show(const Value& name, const Value& libName = nullptr, const Function& showFin = nullptr,
               const Value& defClickId = nullptr);
    void close() override;
    void dispose() override;

    /// Saves the record and redraws the rows from it.
    void update();
    void saveBuyObj();
    /// A row of the stock carries this soul stone.
    bool isShowingSid(std::string_view sid) const;
    /// Redraws the rows without drawing a new stock.
    void flushbuy();
    /// The refresh of the developer's command: it counts against the day's refreshes, and costs nothing.
    void debugFlush();

    /// The shop shown, and its record {arr, timeout, flushTimeout, flushNum}.
    std::string buyName;
    Value buyObj;
    /// The refresh cost in whole diamonds.
    int flushD = 0;
    /// The special currency shown instead of the map HUD's money bar.
    std::string eType;

    const std::vector<Ref<BuyItem2>>& rows() const { return items_; }

protected:
    void build() override;
    void enter() override;
    void forget() override;

private:
    /// What every opening does, the first and any later one: tabs, the shop and the HUD. The row to click
    /// follows once the shop is on show.
    void arrive();
    void bindTabs();
    void tabSelectHandle(const Event& event);
    void showShop(const std::string& name);
    void getStock(bool isRefresh);
    bool drawStock(bool isRefresh, double nextRefresh);
    Value drawRow(const Value& rows) const;
    void layOut();
    void clearRows();
    void showCurrency();
    void etypeHandle(const Event& event);
    void setupBottom();
    int refreshCost(const Value& schedule) const;
    void refreshClick();
    void refreshRet(int type);
    void tick();
    void clickDefault();
    void takeHud();
    void releaseHud();
    Value scheduleRow() const;
    std::string recordKey() const { return "buy_" + buyName; }

    std::string libName_;
    Function showFin_;
    Value defClickId_;
    Ref<ZClip> cont_;
    Ref<Sprite> rowsBox_;
    std::vector<Ref<BuyItem2>> items_;
    /// The list being drawn, which soul stones are compared with once it has a row.
    Value drawing_;
    Ref<ZTextField> etypeTf_;
    int countdown_ = 0;
    bool noShowTop_ = false;
    bool holdsHud_ = false;
};

}  // namespace quorin
