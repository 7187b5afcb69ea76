#pragma once

#include <vector>

#include "platform/geometry/Point.h"
#include "platform/gpu/BlendMode.h"

namespace quorin {

class Xml;

/// What an emitter emits, read from its XML. Angles are radians here. See docs/emitter.md.
struct EmitterConfig {
    static constexpr int kMostParticles = 10'000;

    /// Each particle gets a value of its own from it.
    struct Range {
        double pick() const;

        double min = 0;
        double max = 0;
    };

    struct Look {
        /// The share of its life at which a particle looks so.
        double at = 0;
        /// The width in points.
        double size = 16;
        uint32_t color = 0xFFFFFF;
        double alpha = 1;
    };

    /// Throws an `Error` that names the element and the attribute at fault.
    static EmitterConfig parse(const Xml& xml);

    /// Between the two looks around that share of a life.
    Look lookAt(double share) const;

    /// Particles a second.
    double rate = 0;
    int limit = 500;
    BlendMode blendMode;
    /// The size of the rectangle around the emitter in which particles are born.
    Point area;
    double angle = 0;
    /// How far a particle's direction may differ from the emission angle, to either side.
    double spread = 0;
    Point gravity;
    Range life{1, 1};
    Range speed;
    Range scale{1, 1};
    Range rotation;
    Range spin;
    /// A particle's rotation is counted from the direction in which it is moving.
    bool facesMotion = false;
    /// At least one, in the order of `at`.
    std::vector<Look> looks;
};

}  // namespace quorin
