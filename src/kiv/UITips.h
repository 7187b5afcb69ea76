#pragma once

#include <string>

#include "kiv/kit/Screen.h"
#include "platform/time/Timer.h"

namespace quorin {

class DisplayObject;
class Sprite;
class TouchEvent;
class ZScrollPanel;
class ZTextField;

/// The item information popup: one item or piece of equipment with its picture, quality, level or count,
/// values, effects and description, and the actions that suit the screen that opened it: sell, equip, use,
/// take off, buy with gold or diamonds, or show where to get it.
class UITips : public kit::Screen {
public:
    // The action sets (`showType`).
    static constexpr int kFromScreen = -1;
    static constexpr int kInfo = 0;
    static constexpr int kBag = 1;
    static constexpr int kSell = 2;
    static constexpr int kBuy = 3;
    static constexpr int kTakeOff = 4;
    static constexpr int kUse = 5;

    static Ref<UITips> instance;
    static Ref<UITips> getInstance();

    /// `showType` -1 takes `tipsType` of `GameUtil`. `buyRet` hears the count bought, or nothing from a
    /// take-off. `num` is kept for the caller and read nowhere. A popup that shows already is refilled.
    Value show(const Value& o, int showType = kFromScreen, const Function& buyRet = nullptr, int num = 0);
    /// Changes the chosen count by `n`, between 1 and the record's `num`.
    void modifyNum(int n);
    void dispose() override;

    int count() const { return count_; }
    int salePrice() const { return salePrice_; }
    int showType() const { return showType_; }
    const Value& record() const { return o_; }

protected:
    void build() override;
    void forget() override;

private:
    // Opening and content (UITips.cpp).
    void fill();
    void resetHeader();
    void showEquipment();
    void showItem();
    void checkMaterials();
    void showExtraLines();
    void showDescription();
    void showSalePrice();
    void placeContent();
    void chooseButtons();
    void showPriceForSale();
    void centrePrice();
    void showPicture();
    std::string effectText() const;
    void addLine(const std::string& text, uint32_t color);
    void showTip();
    void showBuyPrice();

    // The counter (UITips.cpp).
    void counterTouch(const TouchEvent& event, int step);
    void startRepeat(int step);
    void repeatStep(int step);
    void stopRepeat();

    // The actions (UITipsActions.cpp).
    void clickHandle(const Value& button);
    void sell();
    void equip();
    void use();
    void takeOff();
    void buyWithGold();
    void buyWithDiamonds();
    void intoFightBag(std::string_view id, int result) const;
    void bought();

    Ref<DisplayObject> part(std::string_view name) const;

    Value o_;
    Value row_;
    int showType_ = kInfo;
    bool isBuy_ = false;
    bool isEquipment_ = false;
    Function buyRet_;
    int num_ = 0;
    int count_ = 1;
    int salePrice_ = 0;
    int unitBuyPrice_ = 0;
    bool hasMaterials_ = true;
    bool asksShowTop_ = false;
    bool hasCounter_ = false;
    /// The layout's own measures, taken once.
    struct Measures {
        bool isTaken = false;
        double background = 0;
        double bottomBand = 0;
        double minimum = 0;
    } measures_;
    double popupH_ = 0;
    Ref<Sprite> lines_;
    Ref<ZTextField> effect_;
    Ref<ZScrollPanel> description_;
    Ref<ZTextField> descriptionText_;
    Timer::Id holdTimer_ = 0;
    Timer::Id repeatTimer_ = 0;
};

/// Fills the hero details of the role info window, from a copy of the player record: each text field shows
/// the record key that its name gives.
class ShowDetaileText : public Object {
public:
    void construct(const Ref<Sprite>& ui);
    void flush();

private:
    Ref<Sprite> ui_;
};

}  // namespace quorin
