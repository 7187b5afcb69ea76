#pragma once

#include <string>
#include <string_view>

#include "flipbook/LimitPoint.h"
#include "platform/display/Sprite.h"

namespace quorin {

class Image;
class Page;

/// One sheet of a flip book: a front and a back face, and the curl that lifts it at a grabbed corner. A
/// half-disc mask, whose straight edge is the fold line, cuts away what has been lifted.
///
/// Coordinates are the book's: the binding is x = 0, the left page runs from -w to 0, the right page from 0
/// to w, and y from 0 at the top edge to h.
class Paper : public Sprite {
public:
    void construct(const Ref<DisplayObject>& pa, const Ref<DisplayObject>& pb, double w, double h);
    void dispose() override;

    /// Sets the grabbed corner and lays the sheet at rest for it.
    void setCor(std::string_view cor);
    /// Lays out the curl for the dragged corner at `point`.
    void Update(Point point);
    /// Puts the constrained corner at (w, h) and lays out the curl.
    void close();
    void start();
    void show();
    void hide();

    double mask_rotation() const;
    double mask_x() const;
    double mask_y() const;
    /// The face that the curl moves.
    Ref<DisplayObject> page() const;
    /// 1 when the corner has just reached the left page, -1 when it has come back to the right one, else 0.
    int changedPageNum();

    Ref<DisplayObject> getPageA() const;
    Ref<DisplayObject> getPageB() const;
    /// Replaces a face. The old one is taken out but not disposed; it is no longer the sheet's.
    void setPageA(const Ref<DisplayObject>& a);
    void setPageB(const Ref<DisplayObject>& b);
    void flushPageA();
    void flushPageB();

    LimitPoint lp;
    std::string currentCor;
    /// "right" while a right-hand corner is held, else "left".
    std::string currentDir = "right";
    Ref<Sprite> targetPage;
    std::string MemoryDir = "right";

private:
    void placeMask(Point p);

    Ref<Image> img_;
    Ref<Page> pageMC_;
    double w_ = 0;
    double h_ = 0;
};

}  // namespace quorin
