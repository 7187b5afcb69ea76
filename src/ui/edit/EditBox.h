#pragma once

#include <optional>

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"

namespace quorin {

/// A box in the game's display tree over which a text control of the native stage is kept, since only those
/// can take typed text. Its position and size are those of the box; the display itself never moves.
class EditBox : public Sprite {
public:
    double x() const override { return box_.x; }
    double y() const override { return box_.y; }
    double width() const override { return box_.width; }
    double height() const override { return box_.height; }
    void setX(double x) override { box_.x = x; }
    void setY(double y) override { box_.y = y; }
    void setWidth(double width) override { box_.width = width; }
    void setHeight(double height) override { box_.height = height; }
    /// All four at once, as from an area of a screen.
    void setBox(const Rect& box) { box_ = box; }

    /// Places the control now. On the stage this happens by itself, until it is stopped.
    void flushPosition();
    void stopFlushPosition();

    void dispose() override;

protected:
    void construct(double width, double height);

    /// The size of the text in a box of that height.
    static double fontSizeFor(double height);
    /// Has the next flush place the control, even if the box has not moved.
    void forgetPlace() { placed_.reset(); }

    virtual void showControl() = 0;
    virtual void hideControl() = 0;
    /// `box` lies in the space of the native stage.
    virtual void placeControl(const Rect& box) = 0;

private:
    void enterStage();
    void leaveStage();

    Rect box_;
    std::optional<Rect> placed_;
    Timer::Id followTimer_ = 0;
};

}  // namespace quorin
