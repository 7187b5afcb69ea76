/*
 * Draws a particle's starting values from its record and advances its motion one update at a time.
 * `init` comes first, since it sets the speeds, springs and start distance that the updates read.
 * Then `fly`, `drift` or `closeIn` moves the particle, `homeIn` takes it to a target, and
 * `placement` turns the result into a matrix. The updates change only the particle itself;
 * removing a finished one is left to the caller.
 */
#include "movie/particle/Particle.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Clock.h"
#include "runtime/Random.h"

namespace quorin {
namespace {

constexpr double kSwayPerFall = 0.5;
constexpr double kSwayTolerance = 0.01;
constexpr double kBounce = -0.5;
constexpr int kContactsToLand = 2;
constexpr double kLandedFade = 0.03;
constexpr double kHomingShare = 0.9;
constexpr double kHomingShrink = 0.05;
constexpr double kLeastScale = 0.01;

double randomSign() {
    return Random::next() < 0.5 ? -1 : 1;
}

/// A range whose values may also get a random sign.
struct SignedRange : RandomRange {
    SignedRange(const Record& record, Key minKey, Key maxKey, Key flipKey)
        : RandomRange(record, minKey, maxKey), flips(record.get(flipKey).truthy()) {}

    double pick() const {
        // The sign is drawn apart from the value: 10 and 300 with a flip give -300 to -10 or 10 to
        // 300, and nothing between.
        const double value = RandomRange::pick();
        return flips ? value * randomSign() : value;
    }

    bool flips;
};

/// What a particle record says about single particles.
struct Recipe : Digest {
    explicit Recipe(const Record& o)
        : speedX(o, "xmin", "xmax", "xrand"),
          speedY(o, "ymin", "ymax", "yrand"),
          offsetX(o, "xnmin", "xnmax", "xrnum"),
          offsetY(o, "ynmin", "ynmax", "yrnum"),
          friction(o, "fmin", "fmax"),
          gravity(o, "gmin", "gmax"),
          life(o, "lmin", "lmax"),
          scale(o, "smin", "smax"),
          rotation(o, "rmin", "rmax"),
          spin(o, "rminadd", "rmaxadd"),
          sway(o, "minf", "maxf"),
          sways(o.get("maxf").isPresent()),
          swaysOnlyFalling(o.get("odf").truthy()),
          loop(o.get("loop").truthy()),
          tints(fromValue<std::vector<uint32_t>>(o.get("colArr"))) {}

    SignedRange speedX, speedY, offsetX, offsetY;
    RandomRange friction, gravity, life, scale, rotation, spin, sway;
    bool sways, swaysOnlyFalling, loop;
    std::vector<uint32_t> tints;
};

/// One update of a swing about `rest`, damped by `friction` while it leads away from there.
void swing(double& position, double& speed, double spring, double rest = 0, double friction = 1) {
    position += speed;
    // `side` points away from `rest`, so the spring pulls back. Position 4, speed 2 and spring 0.5
    // give position 6 and speed 1.5, which a friction of 0.8 makes 1.2.
    const double side = position > rest ? 1 : -1;
    speed -= spring * side;
    if (speed * side > 0) speed *= friction;
}

}  // namespace

double RandomRange::pick() const {
    // The bounds may stand in either order: -10 and -300 give values from -10 down to -300. If one
    // is NaN, so is the result.
    return (max - min) * Random::next() + min;
}

void Particle::init(ParticleMotion motion, const ParticleFade& fade, bool isPlaced) {
    const auto recipe = record->digest<Recipe>();
    speed = {recipe->speedX.pick(), recipe->speedY.pick()};
    friction = recipe->friction.pick();
    gravity = recipe->gravity.pick();
    life = recipe->life.pick();
    birthTime = Clock::now();

    // Drawn even for a particle that keeps its place, because the elastic start below reads its
    // sign.
    const Point offset{recipe->offsetX.pick(), recipe->offsetY.pick()};
    if (isPlaced) {
        if (!recipe->tints.empty()) color = recipe->tints[Random::below(std::ssize(recipe->tints))];
        alpha = std::min(fade.initAl, 1.0);
        scale = recipe->scale.pick();
        position = spawn + offset;
        rotation = recipe->rotation.pick();
    }

    startDistance = position.length();
    // The springs keep the size of the drawn speed, since an elastic particle gets a new speed
    // next. That one runs against the offset: a speed of 3 becomes -3 for an offset of 40, and 3
    // for -40.
    spring = {std::abs(speed.x), std::abs(speed.y)};
    if (motion == ParticleMotion::Elastic)
        speed = {offset.x < 0 ? spring.x : -spring.x, offset.y < 0 ? spring.y : -spring.y};

    spin = recipe->spin.pick();
    birthRotation = rotation;
    // `swayed` starts at the full distance, so the first sway turns at once and begins a whole
    // swing.
    swayed = swayDistance = recipe->sways ? recipe->sway.pick() : 0;
    swayDirection = recipe->sways ? randomSign() : 1;
    swaysOnlyFalling = recipe->swaysOnlyFalling;
    loop = recipe->loop;
}

void Particle::fly(double progress, double floorY) {
    rotation = birthRotation + spin * progress;
    position += speed;
    speed = speed * friction;
    // Gravity comes after friction and is not damped until the next update: speed 10, friction 0.8
    // and gravity 2 give 10 again.
    speed.y += gravity;
    if (swayDistance != 0 && !(swaysOnlyFalling && speed.y <= 0)) sway();
    // A floor of NaN fails the comparison. Only a falling particle is turned, so one still below
    // the floor on its way up keeps rising.
    if (speed.y > 0 && position.y >= floorY) speed.y = -speed.y;
}

void Particle::sway() {
    if (swayDistance - swayed < kSwayTolerance) {
        swayDirection = -swayDirection;
        swayed = 0;
    }
    // At a steady fall of 6 each step is 3, so a distance of 12 takes four steps and the fifth
    // call turns.
    const double step = std::abs(speed.y) * kSwayPerFall;
    position.x += step * swayDirection;
    swayed += step;
}

bool Particle::drift(bool isFalling, double floorY) {
    swing(position.x, speed.x, spring.x);
    if (!isFalling) {
        // The sway distance serves as a height here: 50 puts the line of rest at y = -50.
        swing(position.y, speed.y, spring.y, -swayDistance);
    } else if (floorContacts >= kContactsToLand) {
        // From alpha 1 this takes 34 updates, while the sideways swing goes on.
        alpha -= kLandedFade;
        if (alpha <= 0) return false;
    } else {
        position.y += speed.y;
        speed.y += gravity;
        if (position.y >= floorY) {
            speed.y *= kBounce;
            // The second contact sets the particle exactly on the floor, and the branch above then
            // keeps it there.
            if (++floorContacts == kContactsToLand) position.y = floorY;
        }
    }
    rotation += spin;
    return true;
}

double Particle::closeIn(ParticleMotion motion) {
    if (motion == ParticleMotion::Elastic) {
        swing(position.x, speed.x, spring.x, 0, friction);
        swing(position.y, speed.y, spring.y, 0, friction);
    } else {
        // Here the speeds are factors.
        position = {position.x * speed.x, position.y * speed.y};
    }
    // A start at 200 with 50 left gives 0.75. An elastic particle that swings out beyond its start
    // gives a negative share, and one that starts at the origin counts as done without a division
    // by zero.
    return startDistance > 0 ? 1 - position.length() / startDistance : 1;
}

bool Particle::homeIn(Point target) {
    position = target.towards(position, kHomingShare);
    scale -= kHomingShrink;
    // The scale alone decides, not the arrival: from scale 1 the 20th update gives false.
    return scale >= kLeastScale;
}

Matrix Particle::placement() const {
    const Point pivot{std::floor(texture->frameWidth() / 2), std::floor(texture->frameHeight() / 2)};
    // The middle of the frame moves to the origin first, so that scale and rotation act about it;
    // the position must come last.
    return Matrix::translation(-pivot.x, -pivot.y)
        .scaled(scale, scale)
        .rotated(rotation)
        .translated(position.x, position.y);
}

}  // namespace quorin
