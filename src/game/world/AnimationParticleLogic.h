#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class ZClip;

/// The animated particle field of an area: small animated clips that stream across the area, each
/// entering at one side and recycled once it has left by the other.
class AnimationParticleLogic : public Sprite, public Animatable {
public:
    /// A clip that the field may show: its library and name.
    struct Entry {
        Value lib;
        std::string mcName;
    };
    struct Particle {
        Ref<ZClip> zm;
        double speedx = 0;
        double speedy = 0;
    };

    /// `o` the area record, `libObj` the scene layer's library.
    void construct(const Value& o, const Value& libObj);
    void dispose() override;
    void advanceTime(double time) override;

    int pnum() const { return pnum_; }
    void setPnum(double pnum);
    void setMins(double mins);
    void setMaxs(double maxs);
    void setXminp(double speed);
    void setXmaxp(double speed);
    void setYminp(double speed);
    void setYmaxp(double speed);

    const std::vector<Entry>& imgLibV() const { return imgLibV_; }
    const std::vector<Particle>& catchV() const { return catchV_; }
    int currpnum() const { return currpnum_; }
    double lowestScale() const { return mins_; }
    double scaleSpan() const { return rands_; }

private:
    void parseClips(const Value& list, const Value& libObj);
    void resolveScale();
    void resolveX();
    void resolveY();
    void fill();
    void makeParticle();
    void place(Particle& particle, bool isBuilding);
    bool hasLeft(const ZClip& clip) const;

    Value o_;
    std::vector<Entry> imgLibV_;
    std::vector<Particle> catchV_;
    int pnum_ = 100;
    int currpnum_ = 0;
    double minsGiven_ = kNaN;
    double maxsGiven_ = kNaN;
    double xmin_ = kNaN;
    double xmax_ = kNaN;
    double ymin_ = kNaN;
    double ymax_ = kNaN;
    double mins_ = 0.3;
    double rands_ = 0.7;
    double xminp_ = 0;
    double xrandp_ = 0;
    double yminp_ = 0;
    double yrandp_ = 0;
    double w_ = 0;
    double h_ = 0;
};

}  // namespace quorin
