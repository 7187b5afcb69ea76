#pragma once

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

#include <cstdint>

namespace quorin {

class Picture;

/// An effect that is worked into a picture once, on the CPU: the glow or shadow of a text.
/// Every kind of it spreads pixels with a box blur. Its fields can be set by name.
class RasterFilter : public Object {
public:
    /// A new filter with its defaults, or null for an unknown kind. Clip data calls the kinds "BlurFilter",
    /// "GlowFilter" and "DropShadowFilter", with any package in front.
    static Ref<RasterFilter> create(std::string_view className);

    /// How far, across and down, it moves or spreads a pixel. What leaves the picture is lost.
    virtual Point reach() const;
    /// `scale` is the picture's pixels to one unit of the filter's lengths.
    virtual void apply(Picture& picture, double scale = 1) const = 0;

    /// The size of the box, up to 255.
    double blurX = 4;
    double blurY = 4;
    /// How many times the blur runs, up to 15; three times look round.
    int quality = 1;
};

class RasterBlur final : public RasterFilter {
public:
    void apply(Picture& picture, double scale = 1) const override;
};

/// A halo around what the picture shows. A small, strong one is an outline.
class RasterGlow : public RasterFilter {
public:
    explicit RasterGlow(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                        double strength = 2, int quality = 1);

    void apply(Picture& picture, double scale = 1) const override;

    uint32_t color;
    double alpha;
    /// What the blurred coverage is multiplied by.
    double strength;
    /// Lies inside the edges instead of outside.
    bool inner = false;
    /// Leaves the halo only, with a hole where the picture was.
    bool knockout = false;

protected:
    virtual Point offset() const { return {}; }
    virtual bool hidesPicture() const { return false; }
};

/// A glow that is moved aside.
class RasterShadow final : public RasterGlow {
public:
    RasterShadow() : RasterGlow(0, 1, 4, 4, 1) {}

    Point reach() const override;

    double distance = 4;
    /// Degrees, clockwise from the right.
    double angle = 45;
    /// Leaves the whole shadow and nothing else.
    bool hideObject = false;

private:
    Point offset() const override;
    bool hidesPicture() const override { return hideObject; }
};

using RasterFilters = std::vector<Ref<RasterFilter>>;

}  // namespace quorin
