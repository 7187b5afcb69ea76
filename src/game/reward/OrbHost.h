#pragma once

#include <string_view>
#include <vector>

#include "game/reward/ExpSprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Event;
class Sprite;
class ZWorld;

/// What the two hosts of orbs share: they own the live orbs, draw all the orbs of a layer into one pooled
/// batch, are on the animation clock while orbs live, and end them with the world.
class OrbHost : public Object, public Animatable {
public:
    void advanceTime(double time) override;
    void dispose() override;

    const std::vector<Ref<ExpSprite>>& orbs() const { return orbs_; }

protected:
    OrbHost(std::string_view batchName, std::vector<Ref<MeshBatch>>& pool);

    /// The container's batch of that name, else a spare one of the pool, added to it.
    Ref<MeshBatch> batchIn(const Ref<Sprite>& container);
    void bindWorld();
    void addOrb(const Ref<ExpSprite>& orb);
    /// The world is gone: every orb and batch with it.
    virtual void worldDisposed(const Event& event);

private:
    void forgetWorld();

    std::string_view batchName_;
    std::vector<Ref<MeshBatch>>& pool_;
    std::vector<Ref<ExpSprite>> orbs_;
    Ref<ZWorld> world_;
};

}  // namespace quorin
