#pragma once

#include <vector>

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

class Event;
class ZGameSprite;

/// Turns a fighter into a swarm of bats that hunt its enemies, heal it with the damage that they deal, and
/// fly back into it; or sends bats out around it that gather straight back. One swarm per fighter; the
/// manager steers every bat itself, once a frame, and forgets all swarms when the stage is left.
class VampireEffect : public Object, public Animatable {
public:
    static Ref<VampireEffect> instance;
    static Ref<VampireEffect> getInstance();

    void construct();
    /// Type 0: the fighter becomes the swarm; 1: bats gather into the fighter. A fighter whose swarm is
    /// out keeps it, and only its start place and time are renewed.
    void start(const Value& bp, const MaybeText& endLabel = {}, int type = 0, double moveScale = 1,
               double delay = 1000, int num = 10, double numScale = 0.2, double underAttackNumScale = 0.05,
               const std::string& libStr = "吸血蝙蝠", const MaybeText& mcName = {});
    void advanceTime(double time) override;
    /// The number of swarms out.
    int swarmCount() const { return static_cast<int>(showCatch_.size()); }

private:
    struct Bat {
        Ref<ZGameSprite> bp;
        /// Pixels per frame, both ways.
        double speed = 0;
        /// Server clock: when it turns home.
        double endTime = 0;
        Ref<ZGameSprite> ft;
        double x = 0;
        double y = 0;
    };
    struct Swarm {
        Ref<ZGameSprite> fighter;
        /// The settings, which each bat also carries as its `obj`.
        Value record;
        bool hasBats = false;
        std::vector<Bat> arr;
    };

    void loadProgress(double progress);
    void spawn(Swarm& swarm);
    void hide(const Ref<ZGameSprite>& fighter);
    static Ref<ZGameSprite> initTarget(Bat& bat, const Ref<ZGameSprite>& fighter,
                                       const Ref<ZGameSprite>& found);
    bool waits(Swarm& swarm) const;
    /// Steers the swarm's bats for one frame; true when every living bat is home.
    bool steer(Swarm& swarm);
    void steerBat(Bat& bat, const Ref<ZGameSprite>& target) const;
    void end(const Swarm& swarm);
    void attackNumHandle(const Event& event);
    void underAttackNumHandle(const Event& event);
    bool turnStageHandle();
    Swarm* swarmOf(const ZGameSprite* fighter);

    std::vector<Swarm> showCatch_;
    bool hasMap_ = false;
};

}  // namespace quorin
