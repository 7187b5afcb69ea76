#pragma once

#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class Touch;
class ZClip;

/// One row of item cells: each shows an item's icon, its quality frame and its count, or an equipment
/// piece's level. A tap on a cell opens the item detail popup for the row's character.
class ScrollHorizontalItem : public Sprite {
public:
    /// `num` cells of the clip "道具框" of the library.
    void construct(const Value& libObj, int num, double itemScale = 1);
    void dispose() override;

    /// Empties every cell.
    void init();
    /// Fills the next free cell; nothing when all are taken. A fight's drop record becomes an item or
    /// equipment entry in place.
    void add(const Value& entry, const Value& who = nullptr);
    /// Whether the touch hit a cell; a hit on an empty cell counts.
    bool checkClick(const Ref<Touch>& touch);
    void setWidth(double width) override;
    /// The drawn height and the gap to the next row.
    double height() const override;

    int num = 0;
    int currI = 0;
    Value who;

private:
    void tap(const Ref<ZClip>& cell);

    std::vector<Ref<ZClip>> cells_;
    double w_ = kNaN;
};

}  // namespace quorin
