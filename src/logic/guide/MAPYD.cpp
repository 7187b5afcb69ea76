/*
 * Searches the display tree from its root for the enter button, retrying on a timer until it turns
 * up, then points a text bubble at it. A hit is passed on to the button as a click event, after
 * which the guide disposes itself. The search starts only when the library arrives, since the
 * bubble is shown as soon as the button is found.
 */
#include "logic/guide/MAPYD.h"

#include "movie/clip/ZClip.h"
#include "platform/display/DisplayObject.h"
#include "platform/input/Touch.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"

namespace quorin {
namespace {

constexpr std::string_view kEnterButton = "进入_btn";
constexpr std::string_view kText = "点击这里进入洞穴";
/// Game clock.
constexpr double kLookMs = 100;
/// The bubble points this share of the button's height above its top.
constexpr double kRaise = 0.3;

}  // namespace

void MAPYD::construct() {
    layGuard();
    loadLibrary();
    Util::addTurnStageDispose(Value(this));
}

void MAPYD::libraryArrived() {
    look();
}

void MAPYD::look() {
    lookTimer_ = 0;
    if (isDispose) return;
    raiseGuard();
    clickD = Util::findDisplayByName(Util::root(), kEnterButton);
    if (!clickD) {
        lookTimer_ = ZSetTimeout::setTimeout(bind(&MAPYD::look), kLookMs);
        return;
    }
    showBubble(kRightBubble, Value(kText),
               stagePointOf(clickD, {clickD->x(), clickD->y() - kRaise * clickD->height()}));
}

void MAPYD::touchHandle(const TouchEvent& event) {
    // Nothing under the guard may see the touch.
    event.stopImmediatePropagation();
    GuideOverlay::touchHandle(event);
}

void MAPYD::hit() {
    // This reference holds the button through the dispatch, whatever the click's listeners do to
    // clickD.
    const Ref<DisplayObject> button = clickD;
    button->dispatchEventWith("EVENT_CLICK");
    dispose();
}

void MAPYD::dispose() {
    if (lookTimer_ != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(std::exchange(lookTimer_, 0));
    GuideOverlay::dispose();
}

}  // namespace quorin
