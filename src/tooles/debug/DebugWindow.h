#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"

namespace quorin {

class Shape;
class TextField;
class TouchEvent;

/// The log as a window on the device itself, over everything on the screen, for a tester without a
/// console: a double click copies it, a long press closes it.
class DebugWindow : public Sprite {
public:
    static Ref<DebugWindow> instance;
    static Ref<DebugWindow> getInstance();

    static constexpr double kLongPressMs = 2000;
    static constexpr double kDoubleClickMs = 300;

    void construct();
    ~DebugWindow() override;

    void show();
    /// Refreshes a shown window, at most once in `delay` ms.
    void flush(double delay = 100);
    bool isShown() const { return parent() != nullptr; }
    const Ref<TextField>& field() const { return field_; }

private:
    void touchHandle(const TouchEvent& event);
    void close();

    Ref<TextField> field_;
    Ref<Shape> background_;
    Timer::Id copyID_ = 0;
    double clickTime_ = 0;
    Timer::Id flashDelay_ = 0;
};

}  // namespace quorin
