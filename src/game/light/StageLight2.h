#pragma once

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class Event;
class Image;
class RenderTexture;
class Sprite;
class StageLight;
class ZWorld;

/// The render mask of light types 6 and 7: it draws the registered light displays into a texture over the
/// darkness, which then lies over the scene.
class StageLight2 : public Object {
public:
    void construct(const Ref<ZWorld>& zw, const Ref<StageLight>& sl);
    void dispose() override;

    void setStageStype(int type);
    void flush(double delayNum = 10);
    void setLightBgColor(double color);
    void setLightBgAlpha(double alpha);
    /// Kept, and not used.
    void setLightColor(double color) { lightColor_ = color; }
    void setLightAlpha(double alpha) { lightAlpha_ = alpha; }
    void setLightSize(double size) { lightSize_ = size; }
    Ref<Sprite> getLightDisplayObjectContainer() const { return root_; }

    double _lightBgColor = 0xFFFFFF;
    double _lightBgAlpha = 0.05;
    /// The mask is redrawn only when asked and on the frames of animated lights.
    bool nafl = false;

    const Ref<RenderTexture>& texture() const { return rt_; }

private:
    void flushNow();
    void lightFrame(const Event& event);

    Ref<ZWorld> zw_;
    Ref<StageLight> sl_;
    double lightColor_ = 0xFFFFFF;
    double lightAlpha_ = 1;
    double lightSize_ = 900;
    Ref<Sprite> root_;
    Ref<RenderTexture> rt_;
    Ref<Image> maskImg_;
    bool isDispose_ = false;
    bool isDrawn_ = false;
    int flushId_ = 0;
    /// Made once: the redraw runs every 10 ms.
    Function flushStep_;
};

}  // namespace quorin
