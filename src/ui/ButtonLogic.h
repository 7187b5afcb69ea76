#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Sprite;
class ZClip;

/// Makes push buttons, check boxes and radio groups of displays, going by their instance names. A clip does
/// this for its own children; code that builds a button names it and calls `formatButtonLogic`.
///
/// - "_btnCB": a check box, a clip with the children "选择" (selected) and perhaps "默认" (unselected).
/// - "_btnGroup": a radio group, whose options are the child clips that have a "选择".
/// - Any other "_btn": a push button. It shows its child "按下" while pressed, and with "_弹动" it bounces.
///
/// A clip's area "热区" (hot area) is touchable too.
class ButtonLogic {
public:
    // Raised on the display itself; none bubbles.

    static constexpr Key EVENT_CLICK = "EVENT_CLICK";
    /// Pressed for a second. Its release is then `EVENT_HOLDUP`, and no click.
    static constexpr Key EVENT_HOLDDOWN = "EVENT_HOLDDOWN";
    static constexpr Key EVENT_HOLDUP = "EVENT_HOLDUP";
    /// On the option, and then on its group with the option as the datum.
    static constexpr Key EVENT_RADIO_BUTTON_SELECT = "EVENT_RADIO_BUTTON_SELECT";
    static constexpr Key EVENT_CHECK_BOX_SELECT = "EVENT_CHECK_BOX_SELECT";
    static constexpr Key EVENT_CHECK_BOX_UNSELECT = "EVENT_CHECK_BOX_UNSELECT";

    /// A push button keeps its presses from all later listeners. Every scene starts with this on.
    static inline bool IS_BEGIN_STOP = true;

    ButtonLogic() = delete;

    /// Forgets the rest scales and the presses that are under way.
    static void init();
    /// Doing it again resets a group or a check box to its first state.
    static void formatButtonLogic(const Ref<DisplayObject>& d);
    /// Ends a push button's answering to touches.
    static void removeButtonLogic(const Ref<DisplayObject>& d);

    // A push button's looks, for those who handle the touches themselves.

    static void touchDown(const Ref<DisplayObject>& d, bool isTween = true);
    static void touchEnd(const Ref<DisplayObject>& d);
    static bool isTouchEnd(const Ref<DisplayObject>& d);

    /// False when nothing changed. With `isInit` even an option that was selected already raises the events.
    static bool radioButtonSelect(const Ref<DisplayObject>& zm, bool isInit = false);
    static bool radioButtonSelectByName(const Ref<Sprite>& zm, std::string_view selectName);
    /// The group's selected option, or null.
    static Ref<ZClip> getCurrSelect(const Ref<Sprite>& dc);
    /// Without events.
    static void checkBoxSelect(const Ref<DisplayObject>& zm, bool isSelect);
    /// Of a check box or an option.
    static bool getIsSelect(const Ref<DisplayObject>& zm);
};

}  // namespace quorin
