#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class TouchEvent;
class ZClip;

/// One row of the shop: the title, price, currency, subtitle, icon and sold-out mark of a stock record, and
/// the purchase that a touch on it starts. It works on the record itself, so what it writes (`buyNum`,
/// `expend`, `etype`) is saved with the stock.
class BuyItem2 : public Sprite {
public:
    void construct(const Value& libName, const Value& record);
    void dispose() override;

    double width() const override;
    double height() const override;

    void click();
    /// The answer of the purchase alert, also handed to a row's `script`: only OK acts.
    void clickRet(int type, const Value& cs = nullptr);
    /// The item tip's price button, with the units chosen.
    void buyRetFun(const Value& record, int count);

    /// The record's `id`, by which the shop finds its default row.
    Value id;
    /// The price of one unit, as shown.
    double price = 0;
    const Value& record() const { return obj_; }
    bool isSoldOut() const;
    const Ref<ZClip>& clip() const { return zm_; }

private:
    void drawCell();
    void drawSubtitle();
    void drawIcon(const Value& model);
    void touchHandle(const TouchEvent& event);
    void soldOut(bool takesTouches);
    bool askSdk();
    void payStep();
    void sendOrder(bool isWendo);
    std::string productName(bool withIdFallback) const;
    void grantPack(int count, double total);
    void grantItem(int count, double total);
    void grantSoul(int count, double total);
    bool hasFunds(double total) const;
    void deduct(double total, const std::string& what) const;
    void countPurchase(int count);
    void goldPack();
    std::string currency() const { return obj_.opt("etype").str(); }

    std::string lib_;
    Ref<ZClip> zm_;
    Value obj_;
    Value data_;
    std::string title_;
    bool isDispose_ = false;
};

}  // namespace quorin
