#pragma once

#include "runtime/Event.h"

namespace quorin {

class ZWorld;

/// Fits the world's camera to a range of the scene: the borders become its edges, the camera zooms until the
/// range fills the view, and once the view has come inside the range the camera keeps to it. A callback
/// says when it has arrived.
class GotoCameraLogic : public Object {
public:
    void construct(const Ref<ZWorld>& world);
    /// Stops waiting for arrival.
    void dispose() override;

    /// To a camera box {x, w, h} of the scene. `toX` and `toY` have no effect.
    void gotoCamera(const Value& co, const Function& finFun, const Value& cs = nullptr, double time = 1,
                    bool isGotoBorder = true, double toX = kNaN, double toY = kNaN);
    /// To the range `l` .. `r` at `scale`; a range narrower than the screen is zoomed to fill it.
    void gotoCameraNum(double l, double r, double scale, const Function& finFun, const Value& cs = nullptr,
                       double time = 1, bool isGotoBorder = true);
    /// Fits the present range again, with or without pushing the actors inside it.
    void isLockCurrCamera(bool b);

    /// The present range, the zoom given to it and its easing.
    double checkLeftBorder = kNaN;
    double checkRightBorder = kNaN;
    double s = kNaN;
    double time = 1;
    bool isGotoBorder = true;
    Function finFun;
    Value cs;

private:
    bool checkArrived();
    void cameraMoveHandle(const Event& event);
    void listen(bool isListening);

    Ref<ZWorld> world_;
    bool isListening_ = false;
};

}  // namespace quorin
