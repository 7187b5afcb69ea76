#pragma once

#include <string>

#include "runtime/Value.h"

namespace quorin {

class DisplayLoading;
class DisplayObject;
class ZClip;

/// The item cell that most screens draw: the designer's clip (commonly "道具框" of the library "UIBag")
/// with the quality frames "品质" and "品质背景", each holding "q_0" to "q_5" of which only the item's own
/// shows, the soul-stone mark "魂石", the job marks "战士", "刺客" and "法师", the count "num_txt" and the
/// area "ico" that receives the item's picture. Every child is optional.
namespace kit {

/// What a cell shows of an entry, read from the tables once.
struct CellContent {
    /// The table row: item, equipment at its level and quality, partner, or currency. Absent for an entry
    /// that names nothing known.
    Value row;
    int quality = 0;
    /// The text under the picture: the count, or the level of owned equipment; empty for none.
    std::string count;
    bool isSoul = false;
    bool isEquipment = false;
    /// The table id of what it shows.
    std::string id;
};

/// Reads any entry that screens hand a cell: a bare id (item, equipment, soul or currency), a bag item
/// {`itemId`, `num`}, owned equipment {`equipId`, `info`}, a drop row {`pid`, `type`, `num`} (`type` 2 is
/// equipment), a reward {`id`, `num`} or a fight-bag partner {`soulId`}.
CellContent describe(const Value& entry);

/// Of the children of "品质" and "品质背景", only "q_" + `quality` stays visible.
void showQuality(const Ref<DisplayObject>& cell, int quality);
/// Only the mark of that job number stays visible; none for a row without a job.
void showJob(const Ref<DisplayObject>& cell, const Value& job);

/// Draws the entry into the cell and keeps it as the cell's `obj`. An entry that names nothing known
/// leaves the cell empty, as `clear` does.
CellContent fill(const Ref<ZClip>& cell, const Value& entry);
/// No picture, no frame, no count, no marks.
void clear(const Ref<ZClip>& cell);

/// What goes into a cell's picture place: the library `model` of the folder `dir`, tinted by `color` when
/// that is given.
struct Picture {
    std::string model;
    std::string_view dir = "res/prop";
    Value color;
};
/// Puts the picture over the cell's area "ico" (the whole cell without one) as the child `name` at
/// `index`, in place of an earlier child of that name; none for an empty model. By default the index is
/// just above the cell's back: "品质背景" when it has one, else its first child.
Ref<DisplayLoading> placePicture(const Ref<ZClip>& cell, std::string_view name, const Picture& picture,
                                 int index = -1);
/// The index just above the cell's child `name`, or its top when it has none: where a picture goes that
/// lies under that child's marks.
int indexAbove(const Ref<ZClip>& cell, std::string_view name);

}  // namespace kit
}  // namespace quorin
