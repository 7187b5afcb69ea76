#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class DisplayLoading;
class TouchEvent;
class UIShowBuy;
class ZClip;

/// One cell of the older shop's grid. Unlike the rows of the shop, it draws its own goods from the candidate
/// rows of its box, keeps a pool for later draws, and sells through the item information popup in gold or
/// diamonds; when its stock runs out it draws again from the pool or empties itself.
class BuyItem : public Sprite {
public:
    void construct(const Value& libName, UIShowBuy* owner);
    void dispose() override;
    double width() const override;
    double height() const override;

    /// Clears the cell: no price, no marks, no picture, no touches.
    void init();
    /// Draws goods from the rows; gives the drawn record, and shows it when `isSetContent`.
    Value setContentArr(const Value& rows, bool isSetContent = true);
    /// Shows a saved cell record, or draws anew when it is no longer valid.
    void setContentObj(const Value& record);
    /// The popup sold `count` units.
    void buyRet(int count);

    /// The number of the grid cell, from 1.
    int boxID = 0;
    /// The record shown, completed; null while clear.
    const Value& record() const { return obj_; }
    double unitsLeft() const { return unitsLeft_; }
    const Ref<ZClip>& clip() const { return zm_; }

    /// A saved cell: the drawn record reduced to what the stock keeps.
    static Value reduced(const Value& record);

private:
    Value candidates() const;
    bool isEquipmentShop(const Value& record) const;
    void redrawFromPool(const Value& record);
    /// False when no shop row matches.
    bool completeFromRow(const Value& record);
    /// False when all of it has been bought.
    bool countUnits(const Value& record);
    /// False when the goods have no record.
    bool readGoods(const Value& record);
    void showIcon(const Value& record, const Ref<DisplayObject>& attributes);
    void showPrice();
    void showInfo(const Value& record, const Ref<DisplayObject>& attributes);
    void colourPrice();
    void touchHandle(const TouchEvent& event);
    void listenToRole(bool isOn);

    UIShowBuy* owner_ = nullptr;
    Ref<ZClip> zm_;
    Ref<DisplayLoading> icon_;
    Value obj_;
    Value data_;
    double unitsLeft_ = kNaN;
    bool isListening_ = false;
    bool isDispose_ = false;
};

}  // namespace quorin
