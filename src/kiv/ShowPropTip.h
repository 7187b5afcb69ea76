#pragma once

#include <string>

#include "kiv/kit/Screen.h"

namespace quorin {

class ZClip;

/// The detail popup of one thing the player owns, can win or can buy: picture, name, level or count, stat
/// rows, description or the materials of the next advancement, and by where it was opened the actions
/// equip, take off, use, enhance, or buy with a quantity counter. It also holds the price rule of the shops.
class ShowPropTip : public kit::Screen {
public:
    /// The price of what cannot be priced: more than anyone holds.
    static constexpr double kNoPrice = 99999999999999;
    /// The most a purchase may cost; a dearer total shows red and cannot be bought.
    static constexpr double kMostPrice = 2147483647;

    static Ref<ShowPropTip> instance;
    static Ref<ShowPropTip> getInstance();

    /// Refills an open popup. `selectRet(record, count)` is the purchase of a shop row.
    Value show(const Value& o, const Value& who = nullptr, const Function& selectRet = nullptr);
    void close() override;

    /// Unit price times `num`, in 64 bits; `kNoPrice` when it is no number.
    static double getExpend(const Value& obj, double num);

    int useNum() const { return useNum_; }
    /// Applies a change of the counter, 0 for a plain refresh.
    void flushNum(int change);
    void button1Click();
    void button2Click();
    void priceClick();

protected:
    void build() override;
    void forget() override;

private:
    /// The shape of the shown record.
    enum class Form { soul, shop, equipment, item, other };

    void fill();
    void resolveRow();
    void fillStats();
    void fillTexts();
    void fillPicture();
    void fillActions();
    void placeButtons();
    /// The counter's holds repeat on the game clock, which must run while the popup pauses the game.
    void runHoldClock();
    int limit() const;
    void holdDown(int sign);
    void holdTick();
    void holdUp();
    void use();

    Value obj_;
    Value who_;
    Function selectRet_;
    std::string job_;
    Form form_ = Form::other;
    /// A shop row, in buy mode.
    bool isForSale_ = false;
    Value row_;
    int quality_ = 0;
    int useNum_ = 1;
    std::string etype_ = "金币";
    std::string button1Label_;
    std::string button2Label_;
    bool isHeroBagShowing_ = false;
    bool holdsHudBag_ = false;
    int holdStep_ = 1;
    int holdSign_ = 1;
    double holdStart_ = 0;
    int holdTimer_ = 0;
    double button1X_ = kNaN;
    double button2X_ = kNaN;
    double button1Y_ = kNaN;
};

}  // namespace quorin
