#pragma once

#include "game/reward/OrbHost.h"

namespace quorin {

class DisplayObject;

/// The host of the experience orbs that fly from a defeated enemy or a talking NPC to the hero, and of the
/// orbs of items that run their skill on arrival.
class ShowExpEffectLogic : public OrbHost {
public:
    static constexpr std::string_view kBatchName = "effect_root";

    static Ref<ShowExpEffectLogic> instance;
    static Ref<ShowExpEffectLogic> getInstance();

    ShowExpEffectLogic();

    /// One orb for each portion of `exp`; with `exp` 0, one orb of the item row `o`.
    static void show(const Ref<DisplayObject>& d, int exp, const Value& o = {});
    void dispose() override;

private:
    void showOrbs(const Ref<DisplayObject>& d, int exp, const Value& o);
    /// Outside fight stages the orbs still in flight are granted, quietly: leaving the scene must not cost
    /// the hero what was earned.
    void worldDisposed(const Event& event) override;

    static inline std::vector<Ref<MeshBatch>> pool_;
};

}  // namespace quorin
