#pragma once

#include <optional>
#include <string>

#include "game/ui/ZUI.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"

namespace quorin {

class Tween;
class TouchEvent;
class ZContral;

/// The on-screen pad: the movement half of the touch controls, which presses up, down, left and right on
/// its control. This base pad is three plain buttons "left", "right" and "up", and the fallback of the
/// others. It also keeps the player's control settings in the local store "config".
class ZContralView : public ZUI {
public:
    /// The pad made last.
    static inline Ref<ZContralView> curr;

    /// 1: pushing the pad up is the lane jump; 2 (the default, also for a stored 0): it is the jump.
    static int contralType();
    /// Always stores, and then tells the listeners.
    static void setContralType(int type);
    /// The class path of the pad to build.
    static const std::string& contralClass();
    static void setContralClass(const std::string& path);
    /// The clip library of the pad.
    static const std::string& contralModel();
    static void setContralModel(const std::string& model);
    /// Called without arguments, the last added first, whenever `contralType` is written.
    static void addContralTypeModifyListener(const Function& fun);
    static void removeContralTypeModifyListener(const Function& fun);
    /// How far from the stage's left edge the pad on show reaches, in stage pixels; 0 while none shows
    /// there. A fight framed for several fighters keeps its main one clear of it.
    static double shownReachFromLeft();
    /// Where on the stage the pad on show draws; empty while none shows.
    static Rect shownDrawnBounds();

    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isReplay = false, bool blendMode = true);
    void dispose() override;

    /// Puts the pad above its control's touch layer, at the bottom of the stage.
    void showContral(const Ref<ZContral>& zc);
    /// A request, which takes effect 500 ms later with a fade; a control of type 2 only ever hides.
    bool visible() const override { return isRequestedVisible_; }
    void setVisible(bool visible) override;

    Ref<ZContral> zc;

protected:
    virtual void touchHandle(const TouchEvent& event);
    /// Presses a key through the control.
    void send(const std::string& key, bool isKeyDown);
    /// Direction of an offset from the rest point: "up", "left" or "right".
    static std::string directionOf(Point offset, double deadZone, bool isUpAllowed);

    /// The clip that the pad shows, by `isPad`.
    static std::string_view padClipName(std::string_view mcName);

private:
    void fadeTo(bool isVisible);
    void press(std::string_view button);

    bool isRequestedVisible_ = false;
    Ref<Tween> fade_;
    int delayTimer_ = 0;

    struct Button {
        std::string key;
        Ref<DisplayObject> display;
        Rect stageRect;
    };
    std::vector<Button> buttons_;
    std::string pressed_;
};

/// A pad of held keys, beyond a dead zone around its rest point: the base of the stick and the button pad.
class HeldKeysPad : public ZContralView {
protected:
    /// Presses a key unless it is held; its opposite is forgotten without a release.
    void hold(const std::string& key);
    void letGo(const std::string& key);
    void letGoAll();
    bool isHeld(const std::string& key) const;
    /// Chooses and presses the keys for a point, and gives the direction chosen; `straightUp` is the
    /// button pad's jump without a side.
    std::string runKeys(Point offset, double deadZone, bool straightUp);
    void beginTravel(double stageY);
    void travel(double stageY);

    Value held_ = Value::record();
    double startY_ = 0;
    double travelY_ = 0;
    bool beganInUp_ = false;
    bool isFirstRun_ = false;
};

/// The analog stick, the default pad: a knob "nail" that follows the thumb within the area "r".
class RoundControl : public HeldKeysPad {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isReplay = false, bool blendMode = true);
    void dispose() override;

    const Ref<DisplayObject>& knob() const { return nail_; }
    Point restPoint() const { return rest_; }
    double radius() const { return radius_; }

protected:
    void touchHandle(const TouchEvent& event) override;

private:
    void runStick(Point local);

    Ref<DisplayObject> nail_;
    Point rest_;
    double radius_ = 0;
    double deadZone_ = 0;
    Ref<Tween> back_;
};

/// Four buttons around a centre, and perhaps a lane button "jumpLine".
class ButtonContral : public HeldKeysPad {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isReplay = false, bool blendMode = true);

protected:
    void touchHandle(const TouchEvent& event) override;

private:
    void runPad(Point local);
    void showPressed(std::string_view name);

    Point centre_;
    Ref<ZClip> jumpLine_;
    bool isLaneTouch_ = false;
};

}  // namespace quorin
