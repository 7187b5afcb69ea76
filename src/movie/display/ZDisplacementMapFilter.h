#pragma once

#include "platform/time/AnimationClock.h"

namespace quorin {

class DisplayObject;
class Texture;

/// The wave map of a scene layer named "水波" (water wave). It is prepared and shared, but the layer is not
/// displaced by it.
class ZDisplacementMapFilter : public Object, public Animatable {
public:
    /// `o` is the layer's record. Without a size, the map follows that of the display.
    void construct(const Ref<DisplayObject>& d, const Value& o, double _w = kNaN, double _h = kNaN);
    void dispose() override;
    /// Frees the maps, which are shared by all layers of one size and wave count.
    static void disposeAll();

    void start();
    void advanceTime(double /*time*/) override {}
    void setScaleX(double /*scale*/) {}
    void setScaleY(double /*scale*/) {}

    /// Null when there was no room for it.
    const Ref<Texture>& map() const { return map_; }

    /// The layer's options: the waves' shift in pixels, their number and their speed.
    double wpx = -20;
    double wn = 1;
    double ws = 1;

private:
    Ref<Texture> map_;
};

}  // namespace quorin
