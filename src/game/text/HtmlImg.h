#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class Xml;

/// A picture within a page: a box of fixed size that shows a library's clip, once that is loaded. The clip is
/// fitted into the box, unless `autoScale` is "false", which stretches it.
class HtmlImg : public Sprite {
public:
    /// `xml` is the `img` element. The size is the page's, to which percentages refer and the box is limited.
    void construct(const Xml& xml, double pageWidth, double pageHeight, double fontSize = 14);

    /// These are the box's, whatever the clip's size.
    double width() const override { return box_.x; }
    double height() const override { return box_.y; }

    /// The library's folder and file name; empty for a box that stays empty.
    std::string src;

private:
    void loadRet(const Value& libObj);

    std::string mcName_;
    Point box_;
    bool isFitted_ = true;
};

}  // namespace quorin
