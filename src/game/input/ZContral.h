#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Event.h"
#include "runtime/Function.h"
#include "runtime/Value.h"

namespace quorin {

class BasicPerson;
class KeyEvent;
class Quad;
class TouchEvent;
class ZContralView;
class ZGameSprite;
class DisplayObject;

/// The player's input: it turns keys, touches on a full-screen layer and the on-screen pad into one fighter's
/// virtual keys ("up", "a", "上滑"...), drops repeats, and hands them to the fighter.
///
/// Control type 1 shows the pad, takes the right half of the screen as the attack key and reads swipes;
/// type 2 hides the pad, walks by dragging and taps the world with a quick touch.
class ZContral : public EventDispatcher {
public:
    /// Raised with the stage point, before a type-1 touch becomes the attack key.
    static constexpr Key EVENT_TOUCH_BEGIN = "EVENT_TOUCH_BEGIN";
    /// Raised with the stage point at every lift of a finger on the layer.
    static constexpr Key EVENT_TOUCH_END = "EVENT_TOUCH_END";

    /// The control made last; null once that one is disposed.
    static inline Ref<ZContral> instance;

    /// The keyboard's code for a virtual key such as "a" or "left"; 0 for a name that is none.
    static int getKeyCode(std::string_view k);
    /// Sends one virtual key to a fighter, past every filter; false when the fighter did not take it.
    static bool contral(const std::string& key, const Ref<BasicPerson>& bp, bool isKeyDown);
    /// A window over the world takes the keyboard from the fighter while it is open: presses go nowhere, and
    /// the keys held when the first window opened are let go. A disposed owner holds nothing. A direction
    /// key that went down meanwhile and is still held when the keyboard comes back is pressed then.
    static void holdKeys(const Ref<Object>& owner, bool isHeld);
    /// Whether a window holds the keyboard, or the world is frozen.
    static bool areKeysHeld();

    /// Without a living fighter the control stays inert. `sync` is a peer link, which no caller gives.
    void construct(const Ref<ZGameSprite>& fighter, const Value& libObj = {}, const Value& sync = {},
                   int type = 1);
    void dispose() override;

    void start(int type = 1);
    /// Lets go of every held key, unless `noUpKey`.
    void stop(bool noUpKey = false);
    bool isContralStop() const { return isContralStop_; }

    /// The one way in for a press or a release from the keyboard, the touch layer, the pad and the HUD.
    void keyDown(const std::string& key, bool isKeyDown);
    /// Builds the pad from a pad library, in place of the one there is.
    void updateContralView(const Value& libObj);
    /// Puts a display just above the touch layer, else above the world, else on top of the display root.
    void addToStage(const Ref<DisplayObject>& d);

    bool touchable() const;
    void setTouchable(bool touchable);
    /// The pad.
    bool visible() const;
    void setVisible(bool visible);

    /// `fun(stage point)` is asked at every touch on the layer, the last added first; true takes the touch.
    void addTouchBeginListener(const Function& fun);
    void removeTouchBeginListener(const Function& fun);

    int type() const { return type_; }
    const Ref<BasicPerson>& bp() const { return bp_; }
    const Ref<Quad>& touchQuad() const { return touchQuad_; }
    const Ref<ZContralView>& contralView() const { return view_; }

    /// The library of the on-screen pad.
    Value libObj;
    Value sync;
    /// `fun(key, isKeyDown)`; true keeps the key from the fighter.
    Function keyListener;
    /// A listener of the touch begin hit one of its buttons: the touch presses no attack key.
    bool isTouchIco = false;
    /// The last state passed on, by key; a key never seen has none.
    Value keyTypeObj;

private:
    void keyHandle(const KeyEvent& event);
    void releaseKeys();
    /// Presses the direction keys held back while the keyboard was kept from the fighter and held still.
    void takeHeldBackKeys();
    void lockTarget();
    void touchHandle(const TouchEvent& event);
    void touchBegin(Point stagePoint);
    void touchMove(Point stagePoint);
    void touchEnd(Point stagePoint);
    void swipeCheck(Point stagePoint);
    void dragCheck(Point stagePoint);
    bool askTouchBeginListeners(Point stagePoint);

    Ref<BasicPerson> bp_;
    Ref<Quad> touchQuad_;
    Ref<ZContralView> view_;
    int type_ = 1;
    bool isContralStop_ = true;
    bool isListening_ = false;
    /// The codes of the direction keys that went down while the keyboard was kept from the fighter.
    std::vector<int> heldBack_;

    // The touch that the layer follows.
    bool isTracking_ = false;
    bool mayStillSwipe_ = false;
    bool mayStillTap_ = false;
    Point anchor_;
    double touchStartTime_ = 0;
    double lastSampleTime_ = 0;
    double swipeTime_ = 0;
    double swipeX_ = 0;
    double swipeY_ = 0;

    double checkW_ = 0;
    double checkLen_ = 0;
    std::vector<Function> touchBeginListeners_;
};

}  // namespace quorin
