#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry/Matrix.h"
#include "platform/gpu/Texture.h"

namespace quorin {

/// Two keys of a designer's record, between which values are drawn. A missing key makes them NaN.
struct RandomRange {
    RandomRange(const Record& record, Key minKey, Key maxKey)
        : min(record.get(minKey).toNumber()), max(record.get(maxKey).toNumber()) {}
    double pick() const;

    double min;
    double max;
};

/// How the particles of a system move: the `moveType` of its record.
enum class ParticleMotion : uint8_t {
    /// Thrown, under friction and gravity, until the life ends.
    Ballistic,
    /// Circling about a line above the origin, until told to fall.
    Floating,
    /// Drawn into the origin, straight or on a spring.
    Shrinking,
    Elastic,
};

/// The alpha at birth and at the end.
struct ParticleFade {
    double at(double progress) const { return initAl + (endAl - initAl) * progress; }

    double initAl = 1;
    double endAl = 0;
};

/// One picture of a `ZParticle` and its motion. Speeds count for each update, times are wall-clock ms.
struct Particle {
    /// Draws new values from the record, and with `isPlaced` a new place and look too.
    void init(ParticleMotion motion, const ParticleFade& fade, bool isPlaced = true);

    /// One update of the thrown motion at that share of the life. A `floorY` that is not given is no floor.
    void fly(double progress, double floorY);
    /// One update of the floating motion; false once it has landed and faded.
    bool drift(bool isFalling, double floorY);
    /// One update of the two shrinking motions. Gives the share of the way in that is done.
    double closeIn(ParticleMotion motion);
    /// One update of the flight after the life; false once it has dwindled away.
    bool homeIn(Point target);

    /// From the texture's space to the system's.
    Matrix placement() const;

    Ref<Record> record;
    Ref<Texture> texture;
    /// What the start offset is added to.
    Point spawn;
    double showTime = kNaN;
    /// After its life it flies to the system's target, from `endMoveTime` on.
    bool seeksTarget = false;
    double endMoveTime = kNaN;

    Point position;
    double scale = 1;
    double rotation = 0;
    double alpha = 1;
    uint32_t color = 0xFFFFFF;

    Point speed;
    double friction = 1;
    double gravity = 0;
    double life = 0;
    double birthTime = 0;
    double spin = 0;
    double birthRotation = 0;
    bool loop = false;

    double swayDistance = 0;
    double swayDirection = 1;
    double swayed = 0;
    bool swaysOnlyFalling = false;

    double startDistance = 0;
    Point spring;
    int floorContacts = 0;

private:
    void sway();
};

}  // namespace quorin
