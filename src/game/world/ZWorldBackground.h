#pragma once

#include "movie/display/ZSprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Dust;
class Sprite;
class ZClip;
class ZDisplacementMapFilter;
class ZWorld;

/// One layer of a scene clip: it shows the layer's clip, picture or emitter with the layer's transform and
/// options, scrolls with the camera at its own parallax rate, may drift and tile, rises as the camera zooms
/// out, and turns the areas drawn in its clip into the world's floors, borders and triggers.
class ZWorldBackground : public ZSprite, public Animatable {
public:
    void construct(const Value& libObj, const Value& layer, const Ref<ZWorld>& zworld);
    void dispose() override;

    /// The view in the group's units and the floor's width; the fourth argument is only kept.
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
    /// The move width.
    double width() const override { return getMoveWidth(); }
    double x() const override { return ZSprite::x(); }
    void setX(double x) override;
    /// The base y; the layer shows at that plus its shake and zoom offsets.
    double y() const override { return baseY_; }
    void setY(double y) override;
    void setColor(uint32_t color) override;
    uint32_t color() const override { return color_; }

    /// The areas of a clip become border records.
    void areaHandle(const Ref<ZClip>& zm, const Value& arr);
    void updateFloor(const Ref<ZClip>& czm = nullptr);
    /// A border record follows the clip `zm` that carries its area.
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

private:
    void buildContent(const Value& item);
    void applyTransform(const Value& item);
    void applyOptions(const Value& item);
    void readDisplayScript(const Value& item);
    void tile(const Value& item);
    void mcNameHandle(const Event& event);
    void applyY();
    void dropAreas();
    void flushLight() const;
    // The steps of turning one area of a clip into what the world keeps of it.
    void convertArea(const Ref<ZClip>& zm, const Value& area);
    void addParticleField(const Ref<ZClip>& owner, const Value& area);
    void addDust(const Ref<ZClip>& owner, const Value& area);
    void fileBorder(const Ref<ZClip>& zm, const Value& area, const std::string& id, bool isBody);
    /// Every border record follows its clip, and the actors re-check this layer's borders.
    void refreshAreas();
    /// The layer's world, which is not yet `instance` while the world builds it.
    Ref<ZWorld> world() const;

    Value libObj_;
    Ref<DisplayObject> content_;
    Ref<ZClip> clip_;
    /// Made only for a layer that drifts by itself.
    Ref<Sprite> scroll_;
    Ref<ZDisplacementMapFilter> water_;
    std::vector<Ref<Dust>> dust_;
    Value item_;
    bool isTiled_ = false;
    bool isFreeze_ = true;
    bool isScrolling_ = false;
    double moveWidth_ = kNaN;
    double som_ = 0;
    double lastValue_ = 0;
    double lastScale_ = 1;
    double lastYScale_ = 0;
    double lastDScale_ = 0;
    double viewW_ = 0;
    double viewH_ = 0;
    double maxWidth_ = 0;
    double moveYScale_ = 0;
    double baseY_ = kNaN;
    double shakeY_ = 0;
    double zoomY_ = 0;
    uint32_t color_ = 0xFFFFFF;
    /// Not counted: the world outlives its layers.
    ZWorld* world_ = nullptr;

    friend class LoopHV;
};

}  // namespace quorin
