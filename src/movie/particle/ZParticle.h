#pragma once

#include <optional>
#include <vector>

#include "movie/display/ZQuadBatch.h"
#include "movie/particle/LabelBond.h"
#include "movie/particle/Particle.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

/// Sparks, blood, embers and snow: a set of small pictures, each with a motion of its own, drawn as one
/// batch. A particle record configures it; see docs/particles.md.
///
/// Motion moves by one fixed step for each update. Lives and delays run on the wall clock, pause or not.
class ZParticle : public ZQuadBatch, public Animatable {
public:
    /// The last particle has ended.
    static constexpr Key EVENT_PLAY_FIN = "EVENT_PLAY_FIN";
    /// The library in which a texture is looked for last. It must have been loaded by someone else.
    static constexpr std::string_view kDefaultLib = "粒子库";

    void construct();
    /// Also leaves its parent, and raises `ZClip::EVENT_MC_DISPOSE`.
    void dispose() override;
    bool isDispose() const { return isDisposed(); }

    /// Replaces the particles by a new set. False when it is disposed, when the record waits for a `restart`
    /// (`dns`), or when it runs already for this host and its label.
    bool start(const Value& obj, const Ref<ZClip>& zm = nullptr);
    /// Starts the last record again, whatever `start` would say against that.
    bool restart();
    /// Adds a set at the record's point in the host's space, and keeps the others: the trail of a moving
    /// clip.
    void addStart(const Value& obj, const Ref<ZClip>& zm);
    void startPlay();
    /// Bursts the particles outwards from where they are; the system ends with them.
    void bomb();

    /// Freeze and resume the updates.
    void stop();
    void play();
    bool isStop() const { return isStop_; }
    void advanceTime(double time) override;

    bool isPlayFin() const { return isPlayFin_; }
    bool isBomb() const { return isBomb_; }
    /// It is on its way out because the host has left the label.
    bool isLabelModifyDispose() const { return isLabelModifyDispose_; }
    /// The record of the last `start`.
    const Value& pobj() const { return pobj_; }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Where particles bounce or land, in its own space.
    double floorY = kNaN;
    /// Disposes it when the last particle ends.
    bool completeDispose = false;
    /// Where the particles of `endType` 1 fly after their life.
    Ref<DisplayObject> disposeTo;
    /// Lets thrown particles end for good, and the system outlast them. Every `start` clears it.
    bool isNoLoop = false;

private:
    /// What one update does with a particle.
    enum class Fate : uint8_t { Drawn, Hidden, Ended, EndedWithSystem };

    // ZParticle.cpp
    bool startRecord(const Value& obj, const Ref<ZClip>& zm, bool isRestart);
    void takePace(const Value& obj);
    void placeAtSource();
    void emit(const Value& obj, const Ref<ZClip>& zm, Point spawn, bool seeksTarget);
    void joinLights();
    void labelHandle();

    // ZParticleUpdate.cpp
    Fate update(Particle& particle, const std::optional<Point>& target);
    Fate updateShrinking(Particle& particle);
    Fate updateBallistic(Particle& particle, const std::optional<Point>& target);
    std::optional<Point> targetPoint() const;
    void draw(const Particle& particle);
    void finish(bool isAlwaysDisposed);

    std::vector<Particle> particles_;
    /// Takes the look of each particle in turn, to be copied into the batch.
    Ref<Quad> stamp_;
    Value pobj_;
    LabelBond bond_;
    ParticleMotion motion_ = ParticleMotion::Ballistic;
    ParticleFade fade_;
    /// Seconds between updates: 0 for every frame, and not given before the first record.
    double interval_ = kNaN;
    double waited_ = 0;
    int extraDraws_ = 0;
    bool isLight_ = false;
    bool isFalling_ = false;
    bool isStop_ = false;
    bool isPlayFin_ = true;
    bool isBomb_ = false;
    bool isLabelModifyDispose_ = false;
};

}  // namespace quorin
