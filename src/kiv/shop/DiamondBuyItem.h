#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class ColorMatrixFilter;
class TouchEvent;
class ZClip;

/// One tile of the older recharge screen. Its goods, price and daily uses are its own: a gold or item tile
/// may be used three times a day, until 01:00; a recharge tile orders diamonds by real money at any time.
class DiamondBuyItem : public Sprite {
public:
    /// How many tiles a section has; 0 for an unknown one.
    static int countOf(std::string_view section);

    void construct(const Value& section, int index, const Value& libName);
    void dispose() override;
    double width() const override;
    double height() const override;

    void click();
    void confirmRet(int type);
    /// Uses left today.
    int usesLeft() const;
    const Ref<ZClip>& clip() const { return zm_; }

private:
    struct Goods {
        double price = 0;
        int amount = 0;
        std::string title;
        std::string itemId;
        std::string icon;
        uint32_t tint = 0xFFFFFF;
    };

    void draw();
    void touchHandle(const TouchEvent& event);
    void order();
    void spendUse();
    std::string recordKey() const { return section_ + "_" + std::to_string(index_); }
    bool isRecharge() const { return section_ == "充值"; }

    std::string section_;
    int index_ = 1;
    Goods goods_;
    Ref<ZClip> zm_;
    Ref<ColorMatrixFilter> grey_;
    bool isDispose_ = false;
};

}  // namespace quorin
