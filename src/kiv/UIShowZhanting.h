#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class Event;
class Tween;
class ZUI;

/// The battle pause screen (zhanting, "pause"): it stops the fight, offers to go on or to retreat, holds the
/// sound, vibration and pad settings that matter in a fight, and shows the resource version and the user id,
/// which a tap copies.
class UIShowZhanting : public Sprite {
public:
    static Ref<UIShowZhanting> instance;
    static Ref<UIShowZhanting> getInstance();

    void construct();
    /// Asks for the layout once per screen; nothing shows before it arrives.
    Value show();
    /// Goes on with the fight; nothing before the layout is there.
    void close();
    /// Leaves the fight, where the stage allows it.
    void chetui();
    void dispose() override;

    bool isShowing() const { return isShowing_; }
    const Ref<ZUI>& layout() const { return ui_; }

private:
    void loadRet(const Value& libObj);
    void build(const Value& libObj);
    void closeClick();
    void retreatClick();
    void closed();

    bool isShowing_ = false;
    bool isRequested_ = false;
    bool isDispose_ = false;
    bool isPaused_ = false;
    Ref<ZUI> ui_;
    Ref<Tween> tween_;
};

}  // namespace quorin
