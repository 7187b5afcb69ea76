#include "platform/emitter/Emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Xml.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Emitter, DisplayObject>("platform.Emitter")
                        .field("emitterX", &Emitter::emitterX)
                        .field("emitterY", &Emitter::emitterY)
                        .field("emitAngle", &Emitter::emitAngle);

/// Sums of frame lengths fall a hair short of the whole particle that they have earned.
constexpr double kRounding = 1e-9;

double within(double reach) {
    return EmitterConfig::Range{-reach, reach}.pick();
}

/// Where the pixels lie when the whole picture, trimmed margins included, is 1 wide and centred.
Rect unitShapeOf(const Texture& texture) {
    const Rect frame = texture.frame().value_or(Rect{0, 0, texture.width(), texture.height()});
    const Point middle = frame.center();
    return Matrix::scaling(1 / frame.width, 1 / frame.width)
        .transformRect({-middle.x, -middle.y, texture.width(), texture.height()});
}

}  // namespace

void Emitter::construct(const Ref<Xml>& config, const Ref<Texture>& texture) {
    config_ = EmitterConfig::parse(*config);
    texture_ = texture;
    if (texture) shape_ = unitShapeOf(*texture);
    emitAngle = config_.angle;
    setBlendMode(config_.blendMode);
}

void Emitter::dispose() {
    AnimationClock::remove(this);
    stop(true);
    texture_ = nullptr;
    DisplayObject::dispose();
}

void Emitter::start() {
    if (isEmitting_ || isDisposed()) return;
    isEmitting_ = true;
    lastSource_.reset();
}

void Emitter::stop(bool clearParticles) {
    isEmitting_ = false;
    if (clearParticles) particles_.clear();
}

void Emitter::advanceTime(double time) {
    if (!(time > 0 && std::isfinite(time))) return;

    for (Particle& particle : particles_) particle.age += time;
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    if (!isEmitting_) return;

    const Point source{givenOr(emitterX, 0), givenOr(emitterY, 0)};
    emitDuring(time, lastSource_.value_or(source), source);
    lastSource_ = source;
}

/// Births are spread over the step and along the way that the emitter came, so a fast one leaves an even
/// trail.
void Emitter::emitDuring(double time, Point from, Point to) {
    owed_ += time * config_.rate;
    const double due = std::floor(owed_ + kRounding);
    owed_ = std::max(owed_ - due, 0.0);

    const int room = config_.limit - particleCount();
    for (int later = toInt(std::min<double>(due, room)) - 1; later >= 0; --later) {
        const double age = (owed_ + later) / config_.rate;
        emit(to.towards(from, age / time), age);
    }
}

void Emitter::emit(Point source, double age) {
    Particle particle;
    particle.age = age;
    particle.life = config_.life.pick();
    if (age >= particle.life) return;

    particle.origin = source + Point{within(config_.area.x / 2), within(config_.area.y / 2)};
    const double direction = givenOr(emitAngle, 0) + within(config_.spread);
    particle.velocity = Point::polar(config_.speed.pick(), direction);
    particle.scale = config_.scale.pick();
    particle.rotation = config_.rotation.pick();
    particle.spin = config_.spin.pick();
    particles_.push_back(particle);
}

EmitterConfig::Look Emitter::lookOf(const Particle& particle) const {
    return config_.lookAt(particle.age / particle.life);
}

std::array<Point, 4> Emitter::cornersOf(const Particle& particle, double size) const {
    const Point gained = config_.gravity * particle.age;
    const Point position = particle.origin + (particle.velocity + gained / 2) * particle.age;
    const double heading = config_.facesMotion ? (particle.velocity + gained).angle() : 0;
    const Matrix placement = Matrix::scaling(size * particle.scale, size * particle.scale)
                                 .rotated(heading + particle.rotation + particle.spin * particle.age)
                                 .translated(position.x, position.y);

    auto corners = shape_.corners();
    for (Point& corner : corners) corner = placement.transformPoint(corner);
    return corners;
}

Rect Emitter::boundsUnder(const Matrix& matrix) const {
    if (particles_.empty()) return DisplayObject::boundsUnder(matrix);

    std::vector<Point> points;
    for (const Particle& particle : particles_) {
        for (const Point corner : cornersOf(particle, lookOf(particle).size)) {
            points.push_back(matrix.transformPoint(corner));
        }
    }
    return Rect::around(points);
}

void Emitter::render(Painter& painter) {
    constexpr auto kShares = Rect{0, 0, 1, 1}.corners();
    static std::vector<Vertex> vertices;
    static std::vector<uint32_t> indices;
    vertices.clear();
    indices.clear();

    for (const Particle& particle : particles_) {
        const auto look = lookOf(particle);
        const auto corners = cornersOf(particle, look.size);
        for (const uint32_t corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint32_t>(vertices.size()) + corner);
        for (size_t i = 0; i < corners.size(); ++i) {
            vertices.push_back({static_cast<float>(corners[i].x), static_cast<float>(corners[i].y),
                                static_cast<float>(kShares[i].x), static_cast<float>(kShares[i].y),
                                look.color, static_cast<float>(look.alpha)});
        }
    }
    if (!vertices.empty()) painter.drawMesh(texture_.get(), vertices, indices);
}

}  // namespace quorin
