/*
 * Keeps a native control over a box of the display tree by checking its place every few
 * milliseconds while on the stage. Entering shows the control and starts the timer; leaving stops
 * it, hides the control and forgets the last place.
 */
#include "ui/edit/EditBox.h"

#include "platform/display/Screen.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kFollowMs = 10;
/// What a box is higher than its text, in design pixels.
constexpr double kTextMargin = 30;

const auto kClass = defineClass<EditBox, Sprite>("ui.EditBox")
                        .method("flushPosition", &EditBox::flushPosition)
                        .method("stopFlushPosition", &EditBox::stopFlushPosition);

}  // namespace

void EditBox::construct(double width, double height) {
    box_ = {0, 0, width, height};
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&EditBox::enterStage));
    addEventListener(EVENT_REMOVED_FROM_STAGE, bind(&EditBox::leaveStage));
}

void EditBox::dispose() {
    removeFromParent();
    // Called directly too, since a box that was not on the stage gets no removal event; running it
    // twice does no harm.
    leaveStage();
    Sprite::dispose();
}

double EditBox::fontSizeFor(double height) {
    // At powerScale 1 a height of 60 gives size 30, and 20 gives the minimum of 1.
    return std::max(height - kTextMargin * Util::powerScale, 1.0);
}

void EditBox::enterStage() {
    stopFlushPosition();
    showControl();
    flushPosition();
    followTimer_ = Timer::setInterval(bind(&EditBox::flushPosition), kFollowMs);
}

void EditBox::leaveStage() {
    stopFlushPosition();
    hideControl();
    forgetPlace();
}

void EditBox::flushPosition() {
    const auto screen = Screen::current();
    if (!screen || isDisposed()) return;

    const Point first = screen->toNative(localToGlobal(box_.topLeft()));
    const Point last = screen->toNative(localToGlobal(box_.bottomRight()));
    const Rect native = Rect::fromEdges(first.x, first.y, last.x, last.y);
    // An empty placed_ differs from any rectangle, so the first flush after forgetPlace always
    // places the control.
    if (std::exchange(placed_, native) != native) placeControl(native);
}

void EditBox::stopFlushPosition() {
    Timer::clear(std::exchange(followTimer_, 0));
}

}  // namespace quorin
