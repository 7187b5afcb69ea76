#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ItemsContent;

/// The engine's bag panel: the player's items and the equipment the hero does not wear, or a list that
/// the caller gives, as a scrolling grid of cells.
class UIBag : public Sprite {
public:
    void construct();
    void dispose() override;

    /// `showType` 0 lists every item that has a row, 1 leaves out items of row type 2, 2 lists only items
    /// of row types 1 and 4.1 and no equipment. A background-only call shows the empty rows alone.
    void show(const Value& content = nullptr, int num = 5, int minLine = 10, bool isShowBgOnly = false,
              int showType = 0, const Value& who = nullptr, double itemScale = 1);

    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double width) override;
    void setHeight(double height) override;

    Ref<ItemsContent> ic;
    /// The entries shown.
    Value cv;
    int num = 5;
    int minLine = 10;
    bool isShowBgOnly = false;
    int showType = 0;
    double itemScale = 1;
    Value who;

private:
    void loadRet(const Value& libObj);
    Value listFromRecord() const;

    double w_ = 100;
    double h_ = 100;
};

}  // namespace quorin
