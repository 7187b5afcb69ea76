/*
 * Moves the particles on and rebuilds the batch from them at each update. `advanceTime` asks
 * `update` for the fate of every particle, draws the visible ones, removes the ended ones and
 * calls `finish` when none is left. The motion chooses the rule: floating particles drift,
 * ballistic ones fly for a life and may then home in on `disposeTo`, and the rest close in until
 * they arrive.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "movie/particle/ZParticle.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "runtime/Random.h"

namespace quorin {
namespace {

/// The share of the way in at which a shrinking particle has arrived.
constexpr double kArrived = 0.99;
constexpr int kLongestEndWaitMs = 1000;

}  // namespace

void ZParticle::advanceTime(double time) {
    if (isStop_ || isPlayFin_ || isDisposed() || !stage()) return;

    if (interval_ > 0) {
        // With an interval of 0.05 and frames of 0.02, the third frame updates at 0.06 and the
        // count starts again at 0. A long frame still gives a single update.
        waited_ += time;
        if (waited_ <= interval_) return;
        waited_ = 0;
    }

    reset();
    const auto target = targetPoint();
    Fate last = Fate::Ended;
    // Running backwards leaves `last` as the fate of the front particle, which is what `finish` is
    // told.
    for (auto particle = particles_.rbegin(); particle != particles_.rend(); ++particle) {
        last = update(*particle, target);
        if (last == Fate::Drawn) draw(*particle);
        // A null texture marks the particle for removal after the loop, so the iterators stay
        // valid. The test relies on the order of the values in `Fate`.
        if (last >= Fate::Ended) particle->texture = nullptr;
    }
    std::erase_if(particles_, [](const Particle& particle) { return !particle.texture; });
    if (particles_.empty()) finish(last == Fate::EndedWithSystem);
}

ZParticle::Fate ZParticle::update(Particle& particle, const std::optional<Point>& target) {
    if (particle.showTime > Clock::now()) return Fate::Hidden;

    switch (motion_) {
        case ParticleMotion::Floating:
            return particle.drift(isFalling_, floorY) ? Fate::Drawn : Fate::EndedWithSystem;
        case ParticleMotion::Ballistic: return updateBallistic(particle, target);
        default: return updateShrinking(particle);
    }
}

ZParticle::Fate ZParticle::updateShrinking(Particle& particle) {
    const double progress = particle.closeIn(motion_);
    particle.alpha = fade_.at(progress);
    if (progress < kArrived) return Fate::Drawn;
    if (!particle.loop) return Fate::Ended;

    particle.init(motion_, fade_);
    // Hidden for this update, so the new course is first drawn after its own next step.
    return Fate::Hidden;
}

ZParticle::Fate ZParticle::updateBallistic(Particle& particle, const std::optional<Point>& target) {
    const double now = Clock::now();
    // `endMoveTime` is NaN during normal life. Once it is set, the particle is drawn where it is
    // until that moment has passed.
    if (!isNaN(particle.endMoveTime)) {
        const bool isUnderWay = target && now > particle.endMoveTime;
        return isUnderWay && !particle.homeIn(*target) ? Fate::EndedWithSystem : Fate::Drawn;
    }

    const double progress = (now - particle.birthTime) / particle.life;
    if (progress < 1) {
        particle.alpha = fade_.at(progress);
        particle.fly(progress, floorY);
        return Fate::Drawn;
    }

    if (isNoLoop || (!particle.seeksTarget && !particle.loop)) return Fate::Ended;
    if (particle.seeksTarget) {
        particle.endMoveTime = now + Random::below(kLongestEndWaitMs);
    } else {
        particle.init(motion_, fade_);
    }
    return Fate::Hidden;
}

std::optional<Point> ZParticle::targetPoint() const {
    if (!disposeTo) return std::nullopt;

    Point point = disposeTo->position();
    if (const auto actor = disposeTo.as<ZGameSprite>()) point.y += actor->jumpY();
    const auto space = disposeTo->parent();
    return globalToLocal(space ? space->localToGlobal(point) : point);
}

void ZParticle::draw(const Particle& particle) {
    // A record that lacks a range gives particles no place, and these would spoil the bounds of all around.
    const Matrix placement = particle.placement();
    if (!std::isfinite(placement.tx + placement.ty)) return;

    stamp_->setTexture(particle.texture);
    stamp_->readjustSize();
    stamp_->setColor(particle.color);
    // An `extraDraws_` of 2 stacks three images, and a negative one still draws once.
    for (int extra = 0; extra <= std::max(extraDraws_, 0); ++extra)
        addImage(stamp_, particle.alpha, placement);
}

void ZParticle::finish(bool isAlwaysDisposed) {
    // Set before the event, so that a restart by a listener can be told from a plain end below.
    isPlayFin_ = true;
    AnimationClock::remove(this);
    dispatchEventWith(EVENT_PLAY_FIN);

    const bool isKept = motion_ == ParticleMotion::Ballistic && isNoLoop;
    // A listener may have started it again.
    if (isPlayFin_ && (isAlwaysDisposed || (completeDispose && !isKept))) dispose();
}

}  // namespace quorin
