#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

/// The animated particle field of an area: small animated clips that stream across the area, each
/// entering at one side and recycled once it has left by the other.
class AnimationParticleLogic : public Sprite, public Animatable {
public:
    /// `o` the area record, `libObj` the scene layer's library.
    void construct(const Value& o, const Value& libObj);
    void dispose() override;
    void advanceTime(double time) override;
};

}  // namespace quorin
