#pragma once

#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class ZWorldBackground;

/// Scrolls one piece of a scene without end, horizontally or vertically, with two copies that take turns:
/// when one has left its place it jumps behind the other. A clip piece keeps its areas on both copies, so
/// that floors on it carry actors (a conveyor, a lift shaft). Displays bound to it loop with it.
class LoopHV : public Object, public Animatable {
public:
    void construct(const Ref<DisplayObject>& d, bool isLoopH = false);
    /// Pixels a frame; positive runs right or down.
    void start(double speed = 3);
    void stop();
    /// Only stops it: the copies stay in the scene until it is torn down.
    void dispose() override;
    void advanceTime(double time) override;

    /// Binds a clip placed over the piece, so that it loops with it. Other displays are not bound.
    void addBind(const Ref<DisplayObject>& bo);
    /// The bound copies that travel with `d1` or `d2`, newest binding first; null for any other display.
    Value getBindArr(const Ref<DisplayObject>& d) const;
    void setBindVisible(bool b, const Ref<DisplayObject>& d);
    /// Each is called with a copy that has just jumped.
    void addResetDisplayListener(const Function& fun);
    void removeResetDisplayListener(const Function& fun);

    Ref<DisplayObject> d1;
    Ref<DisplayObject> d2;
    Ref<Sprite> dc;
    double speed = 3;
    bool isLoopH = false;

private:
    struct Bind {
        Ref<DisplayObject> srcD;
        Point p;
        Ref<DisplayObject> d1;
        Ref<DisplayObject> d2;
    };

    void build(const Ref<DisplayObject>& d);
    void jumpTests();
    void resetDisplay(int k);
    void leaveHandle(const Event& event);
    void stageHandle(const Event& event);
    /// The copies' areas become the layer's.
    void fileAreas();

    Ref<DisplayObject> loopD_;
    Ref<ZWorldBackground> zwbg_;
    Value d1AreaArr_;
    Value d2AreaArr_;
    std::vector<Bind> bindDV_;
    std::vector<Function> resetDisplayFunV_;
    bool isRunning_ = false;
};

}  // namespace quorin
