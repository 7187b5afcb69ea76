#pragma once

#include "game/light/LightMask.h"

namespace quorin {

class Event;
class Image;
class RenderTexture;

/// The render mask of light types 6 and 7: it draws the registered light displays into a texture over the
/// darkness, which then lies over the scene.
class StageLight2 : public LightMaskLayer {
public:
    void construct(const Ref<ZWorld>& zw, const Ref<StageLight>& sl);
    void dispose() override;

    void setStageStype(int type);
    void setLightSize(double size) { lightSize_ = size; }

    /// The mask is redrawn only when asked and on the frames of animated lights.
    bool nafl = false;

    const Ref<RenderTexture>& texture() const { return rt_; }

private:
    void flushNow() override;
    void lightFrame(const Event& event);

    Ref<RenderTexture> rt_;
    Ref<Image> maskImg_;
};

}  // namespace quorin
