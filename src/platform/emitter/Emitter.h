#pragma once

#include <array>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/emitter/EmitterConfig.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Texture;

/// Emits textured particles without end. They live in the emitter's own space, so moving the point of
/// emission leaves them where they are. Its owner puts it on the animation clock.
class Emitter : public DisplayObject, public Animatable {
public:
    /// Not emitting yet. Without a texture the particles are plain squares. Throws for a mistake in `config`.
    void construct(const Ref<Xml>& config, const Ref<Texture>& texture);
    /// Also leaves the clock. The texture is shared, and stays.
    void dispose() override;

    void start();
    /// The particles already emitted live on, unless they are cleared.
    void stop(bool clearParticles = false);
    bool isEmitting() const { return isEmitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    /// The point of emission, in its own space; one that is not given counts as 0. Tweens reach all three.
    double emitterX = 0;
    double emitterY = 0;
    /// Radians, clockwise from the x axis.
    double emitAngle = 0;

    void advanceTime(double time) override;

    /// Around the living particles. They are never touched.
    Rect boundsUnder(const Matrix& matrix) const override;
    Ref<DisplayObject> hitTest(Point /*local*/) override { return nullptr; }
    void render(Painter& painter) override;

private:
    /// What a particle was born with; where it is follows from its age, whatever the frame rate.
    struct Particle {
        Point origin;
        Point velocity;
        double age = 0;
        double life = 0;
        double scale = 1;
        double rotation = 0;
        double spin = 0;
    };

    void emitDuring(double time, Point from, Point to);
    void emit(Point source, double age);
    EmitterConfig::Look lookOf(const Particle& particle) const;
    /// Clockwise from the top left of its picture.
    std::array<Point, 4> cornersOf(const Particle& particle, double size) const;

    EmitterConfig config_;
    Ref<Texture> texture_;
    /// The picture's rectangle for a particle of size 1, around its middle.
    Rect shape_{-0.5, -0.5, 1, 1};
    /// The oldest first.
    std::vector<Particle> particles_;
    bool isEmitting_ = false;
    /// The fraction of a particle that the time so far has earned.
    double owed_ = 0;
    /// The point of emission at the end of the last step.
    std::optional<Point> lastSource_;
};

}  // namespace quorin
