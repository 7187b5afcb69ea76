#pragma once

#include <optional>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class DisplacementMapFilter;
class Event;
class Texture;
class Tween;
class ZWorld;

/// Bends the picture of the world around a point, in a wave that grows and relaxes.
class ZDisplacementMapEffect : public Object {
public:
    static Ref<ZDisplacementMapEffect> instance;
    static Ref<ZDisplacementMapEffect> getInstance();

    /// Starts a wave at a point of the world's `mosterSp`; without a point, refreshes the running one.
    void show(std::optional<Point> p = {}, double ts = 10, double time = 1, double size = 200);
    /// Ends the running wave and takes its filter out of the world.
    void disposeEffect();
    void dispose() override;

    /// The base map, its view at the wave's size, and the filter while a wave runs.
    Ref<Texture> t;
    Ref<Texture> mt;
    Ref<DisplacementMapFilter> dmf;
    Point showP;
    Ref<Tween> tw;
    /// The first half's record: the strengths `sx`, `sy` and the map's scale `s`.
    Value pObj;
    double time = 1;
    double showTime = -1e300;

private:
    void buildMap();
    void refresh(const Event& event);
    void worldGone(const Event& event);
    void firstHalfStep();
    void secondHalf();
    void secondHalfStep();

    Ref<ZWorld> world_;
};

}  // namespace quorin
