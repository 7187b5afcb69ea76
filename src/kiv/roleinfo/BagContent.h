#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class DisplayLoading;
class Event;
class ZClip;

/// One cell of the role info window's bag grid: the library's "BackItem" with its quality and damage-type
/// pictures, the label "lv_txt", the item's picture on the area "ico" and, for a new piece, "New".
class BagItem : public Sprite {
public:
    void construct(const Value& libObj, const Value& cs = nullptr);
    void dispose() override;

    /// Shows an item entry {id, model, num, obj, data} or an owned equipment record. (Spelled so.)
    void setCotnent(const Value& entry);
    void clear();
    /// Opens the information popup with the entry.
    void click();

    /// The entry shown; null when the cell is empty.
    Value co;
    /// The entry last set, which the popup gets.
    Value srcObj;
    Ref<DisplayLoading> ico;

private:
    void showIcon(const std::string& model, const Value& row);
    void showLabel(const Value& entry, const Value& row, bool isEquipment);

    Value libObj_;
    Ref<ZClip> back_;
    Ref<ZClip> newMark_;
};

/// The fixed grid of the bag page: `allNum` cells in rows of `colNum`, built once both sizes are set.
class BagContent : public Sprite {
public:
    void construct(const Value& libObj, int colNum = 0, int allNum = 0);

    double width() const override { return boxW_; }
    double height() const override;
    void setWidth(double width) override;
    void setHeight(double height) override;

    /// The first cells get the entries in order; the rest are emptied.
    void showContent(const Value& list);
    void clear();
    /// The tap handler of the scroll panel that holds the grid; the datum is the touch.
    void scrollPanelClickHandle(const Event& event);

    int colNum = 0;
    int allNum = 0;
    std::vector<Ref<BagItem>> items;

private:
    void buildCells();

    Value libObj_;
    double boxW_ = 0;
    double boxH_ = 0;
    bool hasWidth_ = false;
    bool hasHeight_ = false;
    double rowsH_ = 0;
};

}  // namespace quorin
