#pragma once

#include <vector>

#include "flipbook/ZFlipBook.h"
#include "platform/geometry/Rect.h"

namespace quorin {

/// The flip book that a book clip builds from designer pages: the first page lies fixed on the left, the
/// others pair into sheets. It shows the turn buttons that can be used, turns taps on them into `prev` and
/// `next`, lets a touch begin only in the clip's hot areas, and lets only the shown spread's faces take
/// touches.
class ZFlipBookClip : public ZFlipBook {
public:
    void construct(const std::vector<Ref<DisplayObject>>& pages, const std::vector<Rect>& hotArea = {},
                   const Ref<DisplayObject>& nextButton = nullptr,
                   const Ref<DisplayObject>& prevButton = nullptr);

    /// `disposePage`, then the buttons are refreshed.
    void removePaper(const Ref<Paper>& sheet);
    const std::vector<Ref<Paper>>& getLeftArr() const { return leftPagesArr; }
    const std::vector<Ref<Paper>>& getRightArr() const { return rightPagesArr; }
    /// Shows the turn buttons that can be used.
    void flushNPPage();
    /// The shown spread's faces; with `isGetAll` also those of the spreads beside it.
    std::vector<Ref<DisplayObject>> getCurrPaperArr(bool isGetAll = false) const;

    /// The hold that turns a touch into a drag when the book has both buttons, in stage units.
    static constexpr double kButtonDragMin = 40;
    static constexpr double kButtonFadeSeconds = 0.3;

protected:
    void touchFun(const TouchEvent& event) override;

private:
    void moveHandle(const Event& event);
    void moveEndHandle();
    void clickHandle(const Event& event);
    void showButton(const Ref<DisplayObject>& button, Ref<Tween>& fade);
    std::vector<Ref<DisplayObject>> facesOfSpread(int spread) const;

    std::vector<Rect> hotArea_;
    int moveStartPage_ = 1;
    Ref<Tween> nextDT_;
    Ref<Tween> prevDT_;
};

}  // namespace quorin
