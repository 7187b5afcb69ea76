#pragma once

#include "platform/display/Image.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class RenderTexture;
class Tween;

/// The ripple of a strong hit: a snapshot of a display, repeated in growing and fading copies about one
/// point. It is untouchable, and shows the moment of its making unless it is put on the animation clock.
class SoundWave : public Image, public Animatable {
public:
    /// (`tx`, `ty`) lies in the space of `d`. The first copy is shrunk by `scale`, and the scale of each next
    /// one is larger by `option`. Throws when the display has no size, or is too large for a texture.
    void construct(const Ref<DisplayObject>& d, double tx, double ty, double scale = 1.2,
                   double option = 0.03);
    /// Also leaves its parent.
    void dispose() override;

    void advanceTime(double time) override;
    /// Fades away and disposes itself.
    void out();

private:
    void redraw();

    Ref<DisplayObject> source_;
    Ref<RenderTexture> capture_;
    Ref<RenderTexture> echo_;
    Ref<Image> copy_;
    double firstScale_ = 1;
    double growth_ = 0;
    Ref<Tween> fade_;
};

}  // namespace quorin
