#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class LayoutEntry;
class ZClip;

/// The children and areas of a screen's first frame that stretch, keep to an edge or follow another, by its
/// record's `uiObj`. Every pass starts again from the boxes that they were designed with.
class UILayout : public Counted {
public:
    struct Pass {
        /// The box to fill and the size that the clip was built at, in its parent's units.
        Point box;
        Point srcSize;
        /// The box in the clip's own units.
        Point visible;
        /// The design size, if there is one, and whether the room to spare lies across or down.
        std::optional<Point> design;
        bool isFreeX = false;
    };

    /// Null for a clip with nothing to lay out.
    static Ref<UILayout> of(ZClip& clip);

    void layOut(const ZClip& clip, const Pass& pass);

private:
    /// In a piece frame the clip's first children are the pieces of a border, column by column.
    enum class Frame { none, eightOrNinePieces, threePieces };

    struct Followers {
        std::string leader;
        std::vector<Ref<LayoutEntry>> entries;
    };

    void readFrameType(const ZClip& clip, const Value& uiType);
    void readItem(const ZClip& clip, const Value& items, const Text& key, const Value& item);
    void enlist(const Ref<LayoutEntry>& entry);
    Ref<LayoutEntry> entryOf(const Ref<DisplayObject>& display) const;

    void stretch(LayoutEntry& entry, const Pass& pass) const;
    void anchor(LayoutEntry& entry, const Pass& pass) const;
    void anchorPieces(const ZClip& clip) const;
    void updateFollowers(LayoutEntry& leader);

    Frame frame_ = Frame::none;
    /// The size of a piece frame's borders, which do not stretch.
    Point cut_;
    /// The entries that follow no other, in order.
    std::vector<Ref<LayoutEntry>> property_;
    std::vector<Followers> follow_;
    /// The entries of all the displays.
    std::vector<Ref<LayoutEntry>> initDisplayObj_;
    /// Of this pass: its number, and how much what stretches has grown.
    uint64_t passNumber_ = 0;
    Point factor_;
};

}  // namespace quorin
