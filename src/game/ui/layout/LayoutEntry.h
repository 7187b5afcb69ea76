#pragma once

#include <string>

#include "platform/geometry/Rect.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Texture;

/// A child or an area that takes part in a screen's layout: its rules, and its box as it was designed.
class LayoutEntry : public Object {
public:
    /// `item` is {p, type or uitype, follow}.
    LayoutEntry(const Ref<DisplayObject>& display, const Value& item);
    /// An area carries its own rules. It is first put back to its design box, since the record is shared by
    /// every screen of its kind.
    explicit LayoutEntry(const Value& area);

    static bool takesPart(const Value& area);

    /// Null for an area.
    const Ref<DisplayObject>& display() const { return display_; }
    std::string name() const;
    /// Its position and size now.
    Rect box() const;
    /// From the top-left corner of its box to its position.
    Point pivotOffset() const;
    void setX(double x);
    void setY(double y);
    void setWidth(double width);
    void setHeight(double height);

    bool isAnchored(char letter) const { return anchor.find(letter) != std::string::npos; }
    /// On the axis 'H' or 'V'. A "C" in the first place centres nothing, and stored layouts count on that.
    bool isCentred(char axis) const { return isAnchored('C') && anchor[0] != 'C' && isAnchored(axis); }
    bool stretchesW() const { return type == "stretchW" || type == "stretchWH"; }
    bool stretchesH() const { return type == "stretchH" || type == "stretchWH"; }

    /// Has a picture show a copy of its texture without that much of the far edges, which would smear when
    /// stretched. The copy is freed with `libObj`.
    void showCroppedCopy(Point crop, const Value& libObj);

    /// "R" right edge, "B" bottom edge, "C" with "H" or "V" centred.
    std::string anchor;
    std::string type;
    /// The name of the entry that it follows.
    MaybeText follow;
    Rect design;
    /// The last pass that moved its followers, and whether one is doing so now.
    uint64_t ledInPass = 0;
    bool isLeading = false;

private:
    void readRules(const Value& item);
    void forgetCopy();

    Ref<DisplayObject> display_;
    Value area_;
    Ref<Texture> source_;
    Ref<Texture> copy_;
};

}  // namespace quorin
