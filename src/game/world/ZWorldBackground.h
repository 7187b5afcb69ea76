#pragma once

#include "movie/display/ZSprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class ZClip;
class ZWorld;

/// One layer of a scene clip: it shows the layer's clip, picture or emitter with the layer's transform and
/// options, scrolls with the camera at its own parallax rate, may drift and tile, rises as the camera zooms
/// out, and turns the areas drawn in its clip into the world's floors, borders and triggers.
class ZWorldBackground : public ZSprite, public Animatable {
public:
    void construct(const Value& libObj, const Value& layer, const Ref<ZWorld>& zworld);
    void dispose() override;

    void resize(double w, double h, double max_width, double moveYScale);
    void updateCameraX(double scale, double num);
    /// NaN repeats the last value.
    void updateX(double value = kNaN);
    void updateYScale(double scale = kNaN, double dScale = kNaN);
    void setShakeY(double shakeY);
    void stop();
    void setIsLoop(bool isLoop);
    double getMoveWidth() const;
    void setMoveWidth(double num);
    double getMoveHeight() const;
    void setMoveHeight(double num);

    /// The areas of a clip become border records.
    void areaHandle(const Ref<ZClip>& zm, const Value& arr);
    void updateFloor(const Ref<ZClip>& czm = nullptr);
    static void updateObj(const Value& o, const Ref<ZClip>& zm);
    void advanceTime(double time) override;

    /// The layer's display options.
    Value op;
    /// The loop speed of the display script, and the loop that the world wraps the first child in.
    double loopH = kNaN;
    Ref<DisplayObject> loopSp;
    double xp = 0;
    double yp = 0;
    std::string scriptName;
    double moveXScale = 1;
    bool isFloorMax = false;
    /// The layer's areas: id -> list of border records.
    Value areaObject;
    bool isFlushLight = false;
};

}  // namespace quorin
