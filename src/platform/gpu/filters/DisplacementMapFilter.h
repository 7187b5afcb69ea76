#pragma once

#include "platform/gpu/Texture.h"
#include "platform/gpu/filters/Filter.h"

namespace quorin {

/// Bends a display: each pixel shows what lies some way off, as far as a map's colour there says.
///
/// A channel at half its range moves nothing; a full one fetches from half the scale further right or
/// down, an empty one from as far the other way. The effect fades with the map's opacity, and there is
/// none outside the map. The alpha channel itself counts from 0 upwards only.
class DisplacementMapFilter : public Filter {
public:
    enum Channel { NO_CHANNEL = 0, RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8 };

    explicit DisplacementMapFilter(Ref<Texture> mapTexture = {}, int channelX = NO_CHANNEL,
                                   int channelY = NO_CHANNEL, double scaleX = 0, double scaleY = 0)
        : mapTexture(std::move(mapTexture)),
          channelX(channelX),
          channelY(channelY),
          scaleX(scaleX),
          scaleY(scaleY) {}

    /// It lies on the stage at its own size. It stays its owner's to dispose.
    Ref<Texture> mapTexture;
    int channelX;
    int channelY;
    double scaleX;
    double scaleY;
    /// The map's top-left corner, from that of the display's bounds on the stage.
    double mapX = 0;
    double mapY = 0;

    bool hasEffect() const override;
    Point reach() const override;
    Layer apply(const FilterJob& job, Layer input) override;
    void dispose() override;
};

}  // namespace quorin
